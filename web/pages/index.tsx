// The main page restores the session before it loads the shell. A visitor
// without a session goes on to the sign-in (or the public page the hash names)
// without the shell's scripts running here at all; the restore's host requests
// are answered at once instead of waiting behind those scripts. A signed-in
// start then loads the shell, which takes over the finished restore; so does a
// start that could not reach the service, whose stored session is kept.
import { defaultServices } from '../app/defaultServices';
import { startSessionRestore } from '../app/startedRestore';
// The restoring card in the document is painted with the shell's styles.
import '../shell/theme.css';
import '../shell/shell.css';

const restore = startSessionRestore({ ...defaultServices, hash: window.location.hash });

void restore.then((result) => {
  if (!result.user && result.route !== null) {
    defaultServices.replaceRoute(result.route);
    return;
  }
  // Signed in, or the service could not be asked: the shell shows the outcome and tries again.
  import('../app/mainPage')
    .then(({ mountMainPage }) => mountMainPage())
    .catch((error: unknown) => console.error('The main page could not load:', error));
});
