import { screenTexts } from '../screenTexts';
import dictionary from './profile.json';

export const profileTexts = screenTexts('profile', dictionary);
