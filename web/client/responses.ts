// Decoding pieces more than one domain's answers share. Each domain's own
// response shapes and decoders sit with its operations in operations/.
import { count, id, text } from './decode';
import type { JsonObject } from './json';

/** Simple confirmation whose `message` a screen shows as a success text. */
export interface MessageResponse extends JsonObject {
  message: string;
}

/** A paged list: `page` counts from 1. */
export interface Paged<T = JsonObject> extends JsonObject {
  items: T[];
  page: number;
  pageSize: number;
  pageCount: number;
  total: number;
}

/** The paging members of a paged list's answer. */
export const pageMembers = { page: count, pageSize: count, pageCount: count, total: count };

/** A package the user holds, as the dashboard and the catalogue both read it. */
export const userPackageMembers = {
  id,
  nameSnapshot: text,
  amountUsdtSnapshot: text,
  interestPercentSnapshot: text,
  status: text,
  dailyAllowedHitsSnapshot: text,
  totalAllowedHitsSnapshot: text,
};

/** A boost the user holds, as the dashboard and the catalogue both read it. */
export const userBoostMembers = { id, nameSnapshot: text, category: text, effectValueSnapshot: text };
