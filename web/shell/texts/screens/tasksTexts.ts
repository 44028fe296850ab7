import { screenTexts } from '../screenTexts';
import dictionary from './tasks.json';

export const tasksTexts = screenTexts('tasks', dictionary);
