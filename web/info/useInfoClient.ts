import { apiClient } from '../client/apiClient';
import type { InfoClient } from './keys';

export function useInfoClient(): InfoClient {
  return apiClient;
}
