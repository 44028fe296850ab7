import { screenTexts } from '../screenTexts';
import dictionary from './shell.json';

export const shellTexts = screenTexts('shell', dictionary);
