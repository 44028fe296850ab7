import { screenTexts } from '../screenTexts';
import dictionary from './tap.json';

export const tapTexts = screenTexts('tap', dictionary);
