// Folder and path requests answered by the desktop host's path service.
import { APP_DATA_DIRECTORY, HostOperation, invokeHost } from './hostBridge';

/** The per-user application-data folder of this program. */
export function appDataDir(): Promise<string> {
  return invokeHost<string>(HostOperation.resolveDirectory, { directory: APP_DATA_DIRECTORY });
}

/** Joins path parts with the host platform's separator. */
export function joinPath(...paths: string[]): Promise<string> {
  return invokeHost<string>(HostOperation.joinPaths, { paths });
}
