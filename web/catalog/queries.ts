// The catalog's three queries; all three run in both sections (cache defaults, nothing polls).
import { queryOptions } from '@tanstack/react-query';
import type { RavelbloomClient } from '../client/RavelbloomClient';
import { sharedKeys, type QueryEnabled } from '../shell';
import { catalogKeys } from './keys';

type Client<K extends keyof RavelbloomClient> = Pick<RavelbloomClient, K>;

export const packagesQueryOptions = (client: Client<'clientPackages'>, enabled: QueryEnabled = true) =>
  queryOptions({ queryKey: sharedKeys.clientPackages(), queryFn: () => client.clientPackages(), enabled });

export const boostsQueryOptions = (client: Client<'clientBoosts'>, enabled: QueryEnabled = true) =>
  queryOptions({ queryKey: sharedKeys.clientBoosts(), queryFn: () => client.clientBoosts(), enabled });

export const paymentMethodsQueryOptions = (client: Client<'clientPaymentMethods'>, enabled: QueryEnabled = true) =>
  queryOptions({ queryKey: catalogKeys.paymentMethods(), queryFn: () => client.clientPaymentMethods(), enabled });
