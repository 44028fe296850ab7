// What must never be left in cleaned service HTML once it is in the page: an element that is not
// part of a plain document, a handler or a styling/loading attribute, or an address with a
// scheme that runs or embeds something. Read as a script by the Chromium and WebKit corpus runs.
const DOCUMENT_TAGS = new Set(['h1','h2','h3','h4','h5','h6','p','br','hr','div','span','section','article','header','footer','ul','ol','li','dl','dt','dd','blockquote','pre','code','a','img','figure','figcaption','strong','b','em','i','u','s','small','sub','sup','mark','abbr','table','caption','thead','tbody','tfoot','tr','th','td']);
const URL_ATTRS = new Set(['href', 'src']);
const SAFE_URL = /^(?:https?:|mailto:|tel:|[^a-z]|[a-z+.-]+(?:[^a-z+.\-:]|$))/i;
const RASTER_DATA = /^data:image\/(?:png|gif|jpe?g|webp|avif|bmp);base64,/i;
function survivors(box) {
  const found = [];
  for (const el of box.querySelectorAll('*')) {
    const tag = el.localName;
    if (!DOCUMENT_TAGS.has(tag) || el.namespaceURI !== 'http://www.w3.org/1999/xhtml') found.push('<' + tag + '>');
    for (const attr of el.attributes) {
      const name = attr.name.toLowerCase();
      const value = attr.value.replace(/[\u0000-\u0020\u007f-\u00a0\u1680\u180e\u2000-\u2029\u205f\u3000\ufeff]/g, '');
      // A browser cannot drop "is" once parsed; emptied it upgrades nothing.
      if (name === 'is' && value === '') continue;
      if (name.startsWith('on') || ['style', 'srcset', 'formaction', 'action', 'background', 'poster', 'data', 'xlink:href', 'ping', 'id', 'name', 'is'].includes(name)) found.push(tag + '[' + name + ']');
      else if (URL_ATTRS.has(name) && value !== '' && !SAFE_URL.test(value) && !(tag === 'img' && name === 'src' && RASTER_DATA.test(value))) found.push(tag + '[' + name + '=' + attr.value.slice(0, 40) + ']');
      else if (tag === 'a' && name === 'target' && el.getAttribute('rel') !== 'noopener noreferrer') found.push('a[target] without rel');
    }
  }
  return found;
}
