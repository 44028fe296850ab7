import { screenTexts } from '../screenTexts';
import dictionary from './notifications.json';

export const notificationsTexts = screenTexts('notifications', dictionary);
