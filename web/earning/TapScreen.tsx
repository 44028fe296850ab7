// The tap-to-earn tab: one large button with its energy ring and counters, and
// a side column with the taps left, the active package and the active boosts.
import { forwardRef, memo, useCallback, useEffect, useImperativeHandle, useLayoutEffect, useRef, useState, type PointerEvent } from 'react';
import { Zap } from 'lucide-react';
import { useAccountFrozen } from '../shell/frozen';
import { useWebScreenTexts } from '../shell/texts/useWebScreenTexts';
import { tapTexts } from '../shell/texts/screens/tapTexts';
import { InfoTile } from '../shell/widgets/InfoTile';
import { ListRow } from '../shell/widgets/ListRow';
import { MutedText } from '../shell/widgets/MutedText';
import { SectionCard } from '../shell/widgets/SectionCard';
import { dashboardView, shownText } from './dashboardData';
import { formatHits, hitsLeft, minHits } from './hitCounts';
import { effectPosition, effectsSwitchedOff, makeEffect, type TapEffect } from './tapEffects';
import { EFFECTS_MARGIN, TapEffectsPainter } from './tapEffectsPainter';
import { tapValues, type TapValues } from './tapValues';
import type { TapEngine } from './useTapEngine';
import './earning.css';

export type TapScreenProps = TapEngine;

type CmsText = ReturnType<typeof useWebScreenTexts>['cmsText'];

export function TapScreen(props: TapScreenProps) {
  const { cmsText } = useWebScreenTexts(tapTexts);
  const frozen = useAccountFrozen();
  const values = tapValues({
    dashboard: props.dashboard,
    earningMode: props.earningMode,
    localTaps: props.localTaps,
    activeFingerCount: props.activeFingerCount,
    activeMultiplier: props.activeMultiplier,
    tapSessionReady: props.tapSessionReady,
    frozen,
  });
  const hasPackage = Boolean(dashboardView(props.dashboard).activePackage);
  const premiumMode = props.earningMode === 'premium';
  const { onSwitchMode, onUpgrade } = props;

  const onModeClick = useCallback(() => {
    if (premiumMode || hasPackage) onSwitchMode();
    else onUpgrade();
  }, [premiumMode, hasPackage, onSwitchMode, onUpgrade]);

  return (
    <div className="tap-layout">
      <section className="card tap-panel">
        {props.sessionError !== null && (
          <div className="tap-alert" role="alert">
            <span>
              {cmsText('web.tap.could_not_start_your_tap_session')} {props.sessionError}
            </span>
            <button type="button" className="button button--secondary" onClick={props.onRetrySession}>
              {cmsText('web.tap.retry')}
            </button>
          </div>
        )}
        <ModeButton frozen={frozen} premiumMode={premiumMode} onClick={onModeClick} cmsText={cmsText} />
        <TapButton values={values} frozen={frozen} premiumMode={premiumMode} localTaps={props.localTaps} tapPending={props.tapPending} onTap={props.onTap} cmsText={cmsText} />
        {frozen ? (
          <p className="tap-note">{cmsText('web.tap.earning_is_unavailable_while_your_account_is_frozen')}</p>
        ) : values.airdropInactive ? (
          <p className="tap-note">{cmsText('web.tap.airdrop_is_not_active_currently')}</p>
        ) : null}
      </section>
      <TapSideColumn
        dashboard={props.dashboard}
        onUpgrade={onUpgrade}
        premiumLeft={hitsLeft(values.premiumAvailable, values.pendingPremium)}
        packageDaily={values.packageDaily}
        packageLeft={values.packageLeft}
        frozen={frozen}
        cmsText={cmsText}
      />
    </div>
  );
}

// The mode button and the side column are memoised: a press changes what the
// tap button shows, and in free mode nothing of theirs.
const ModeButton = memo(function ModeButton({
  frozen,
  premiumMode,
  onClick,
  cmsText,
}: {
  frozen: boolean;
  premiumMode: boolean;
  onClick(): void;
  cmsText: CmsText;
}) {
  return (
    <button
      type="button"
      className="button button--secondary tap-mode"
      disabled={frozen}
      title={frozen ? cmsText('web.tap.account_frozen_earning_and_package_changes_are_unavailable') : undefined}
      onClick={onClick}
    >
      <Zap size={16} aria-hidden />
      {premiumMode ? cmsText('web.tap.premium_mode_switch_to_free') : cmsText('web.tap.free_mode_switch_to_premium')}
    </button>
  );
});

function statusWord(values: TapValues, frozen: boolean, premiumMode: boolean, cmsText: CmsText): string {
  if (frozen) return cmsText('web.tap.account_frozen');
  if (values.airdropInactive) return cmsText('web.tap.airdrop_inactive');
  if (values.canTap) return cmsText('web.tap.tap_to_earn');
  if (premiumMode && values.packageDone) return cmsText('web.tap.package_taps_completed');
  return cmsText('web.tap.no_energy');
}

const RING_RADIUS = 46;
const RING_LENGTH = 2 * Math.PI * RING_RADIUS;

function TapButton({
  values,
  frozen,
  premiumMode,
  localTaps,
  tapPending,
  onTap,
  cmsText,
}: {
  values: TapValues;
  frozen: boolean;
  premiumMode: boolean;
  localTaps: number;
  tapPending: boolean;
  onTap(n: number): void;
  cmsText: CmsText;
}) {
  const effectsRef = useRef<TapEffectsHandle>(null);
  const comboText = cmsText('web.tap.combo');

  // The button's box, kept between presses: measuring it inside the handler
  // would force a layout on every press while the previous bursts animate.
  const buttonRef = useRef<HTMLButtonElement>(null);
  const boxRef = useRef<DOMRect | null>(null);
  useEffect(() => {
    const forget = () => {
      boxRef.current = null;
    };
    const button = buttonRef.current;
    const observer = typeof ResizeObserver === 'function' ? new ResizeObserver(forget) : null;
    if (button) observer?.observe(button);
    window.addEventListener('resize', forget);
    document.addEventListener('scroll', forget, { capture: true, passive: true });
    return () => {
      observer?.disconnect();
      window.removeEventListener('resize', forget);
      document.removeEventListener('scroll', forget, { capture: true });
    };
  }, []);

  // The counter's text is written here, not rendered as a child: a press shows
  // its new figure at once, in the pointer-down itself, and the render that
  // follows confirms it (or corrects it, should the engine count otherwise).
  const remainingRef = useRef<HTMLSpanElement>(null);
  const remainingText = formatHits(values.remaining);
  useLayoutEffect(() => {
    showText(remainingRef.current, remainingText);
  });

  const onPointerDown = useCallback(
    (event: PointerEvent<HTMLButtonElement>) => {
      // Only the primary pointer taps; the finger count comes from boosts, not touch points.
      if (!event.isPrimary) return;
      if (event.pointerType !== 'mouse') event.preventDefault();
      if (!values.canTap || values.shownAmount === 0n) return;
      showText(remainingRef.current, formatHits(values.remaining - values.shownAmount));
      const box = (boxRef.current ??= event.currentTarget.getBoundingClientRect());
      const position = effectPosition(event.clientX, event.clientY, box);
      effectsRef.current?.press(makeEffect(position, values.shownAmount, Date.now(), Math.random), comboText, box);
      onTap(values.tapsPerPress);
    },
    [values.canTap, values.remaining, values.shownAmount, values.tapsPerPress, onTap, comboText],
  );

  const pendingShown = minHits(values.pendingHits, values.available);

  return (
    <button ref={buttonRef} type="button" className="tap-button" disabled={!values.canTap} onPointerDown={onPointerDown} data-testid="tap-button">
      <svg className="tap-ring" viewBox="0 0 100 100" aria-hidden>
        <circle className="tap-ring__track" cx="50" cy="50" r={RING_RADIUS} />
        {values.ringPercent > 0 && (
          <circle
            className="tap-ring__progress"
            cx="50"
            cy="50"
            r={RING_RADIUS}
            strokeDasharray={`${(RING_LENGTH * values.ringPercent) / 100} ${RING_LENGTH}`}
            data-percent={values.ringPercent}
          />
        )}
      </svg>
      <TapEffects ref={effectsRef} />
      <span className="tap-button__face">
        <img className="tap-button__logo" src="/logo.png" alt={cmsText('web.tap.ravelbloom')} draggable={false} />
        <span className="tap-button__status">{statusWord(values, frozen, premiumMode, cmsText)}</span>
        <span ref={remainingRef} className="tap-button__remaining" data-testid="tap-remaining" />
        <span className="tap-button__caption">
          {premiumMode ? cmsText('web.tap.today_s_premium_taps_left') : cmsText('web.tap.free_taps_left')}
        </span>
        {localTaps > 0 && (
          <span className="tap-button__pending" data-testid="tap-pending">
            {tapPending ? cmsText('web.tap.submitting_taps') : cmsText('web.tap.value1_pending', { value1: formatHits(pendingShown) })}
          </span>
        )}
      </span>
    </button>
  );
}

/**
 * Replaces a figure's text. A new text node (not an edit of the old one's
 * data) makes the engine draw the figure in a frame of its own at once; an
 * edited node waits for the next display tick, 7 ms later on average.
 */
function showText(element: HTMLElement | null, text: string) {
  if (element && element.textContent !== text) element.textContent = text;
}

interface TapEffectsHandle {
  press(effect: TapEffect, comboText: string, box: { width: number; height: number }): void;
}

/**
 * The pulse, the bursts and the combo badge, painted on one canvas by one
 * animation-frame loop that stops when nothing moves: a press changes no
 * element and renders nothing here, and a frame costs the engine one repaint
 * of the square the canvas changed.
 */
const TapEffects = memo(
  forwardRef<TapEffectsHandle>(function TapEffects(_props, ref) {
    const canvasRef = useRef<HTMLCanvasElement>(null);
    const painterRef = useRef<TapEffectsPainter | null>(null);
    const [off] = useState(effectsSwitchedOff);

    useEffect(() => {
      const canvas = canvasRef.current;
      if (!canvas) return undefined;
      const painter = new TapEffectsPainter(canvas);
      painterRef.current = painter;
      return () => {
        // Also clears a pending combo timer.
        painter.dispose();
        painterRef.current = null;
      };
    }, []);

    useImperativeHandle(
      ref,
      () => ({
        press(effect, comboText, box) {
          painterRef.current?.press(effect, `+${formatHits(effect.amount)}`, comboText, box);
        },
      }),
      [],
    );

    if (off) return null;
    return <canvas ref={canvasRef} className="tap-effects" width={0} height={0} style={{ left: -EFFECTS_MARGIN, top: -EFFECTS_MARGIN }} aria-hidden />;
  }),
);

const TapSideColumn = memo(function TapSideColumn({
  dashboard,
  onUpgrade,
  premiumLeft,
  packageDaily,
  packageLeft,
  frozen,
  cmsText,
}: {
  dashboard: TapScreenProps['dashboard'];
  onUpgrade(): void;
  premiumLeft: bigint;
  packageDaily: bigint;
  packageLeft: bigint;
  frozen: boolean;
  cmsText: CmsText;
}) {
  const { freeMode, activePackage, activeBoosts } = dashboardView(dashboard);
  return (
    <aside className="tap-side">
      <div className="tap-side__tiles">
        <InfoTile
          label={cmsText('web.tap.free_taps_left_2')}
          value={`${shownText(freeMode.remainingDailyHits)} / ${shownText(freeMode.dailyHits)}`}
        />
        <InfoTile label={cmsText('web.tap.premium_taps_left')} value={`${formatHits(premiumLeft)} / ${formatHits(packageDaily)}`} />
        <InfoTile label={cmsText('web.tap.package_premium_taps_left')} value={formatHits(packageLeft)} />
      </div>
      <SectionCard title={cmsText('web.tap.active_package')}>
        <p className="tap-side__package">{activePackage ? String(activePackage.nameSnapshot ?? '') : cmsText('web.tap.no_active_package')}</p>
        <MutedText>{cmsText('web.tap.use_premium_packages_for_higher_daily_earning_capacity')}</MutedText>
        <button
          type="button"
          className="button button--primary tap-side__button"
          disabled={frozen}
          title={frozen ? cmsText('web.tap.account_frozen_package_changes_are_unavailable') : undefined}
          onClick={onUpgrade}
        >
          {frozen ? cmsText('web.tap.account_frozen_2') : cmsText('web.tap.view_packages')}
        </button>
      </SectionCard>
      <SectionCard title={cmsText('web.tap.active_boosts')}>
        {activeBoosts.length === 0 ? (
          <MutedText>{cmsText('web.tap.no_active_boosts')}</MutedText>
        ) : (
          activeBoosts.slice(0, 3).map((boost, index) => (
            <ListRow
              key={String(boost.id ?? index)}
              title={String(boost.nameSnapshot ?? '')}
              right={
                boost.category === 'multiplier'
                  ? `${String(boost.effectValueSnapshot ?? '')}x`
                  : cmsText('web.tap.value1_x_taps', { value1: String(boost.effectValueSnapshot ?? '') })
              }
            />
          ))
        )}
      </SectionCard>
    </aside>
  );
});
