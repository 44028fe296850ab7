// The withdrawal screen's own texts (they are not looked up in the content store).
export const SETTINGS_CONFIRM_REASON = 'Confirm your identity before changing withdrawal settings.';
export const WITHDRAWAL_CONFIRM_REASON = 'Confirm your password before requesting a withdrawal.';
export const FROZEN_WITHDRAWALS_TEXT = 'Withdrawal and wallet changes are unavailable while your account is frozen.';
