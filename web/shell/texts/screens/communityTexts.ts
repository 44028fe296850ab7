import { screenTexts } from '../screenTexts';
import dictionary from './community.json';

export const communityTexts = screenTexts('community', dictionary);
