import { screenTexts } from '../screenTexts';
import dictionary from './dashboard.json';

export const dashboardTexts = screenTexts('dashboard', dictionary);
