// Hardhat's node for the local test chains: the chain id comes from the environment so one
// config serves both chains. Nothing is compiled here (the token is deployed from its JSON).
const { join } = require('node:path');
const { tmpdir } = require('node:os');

const chainId = Number(process.env.RVB_CHAIN_ID || 31337);

module.exports = {
  paths: { sources: join(tmpdir(), 'rvb-hardhat-none'), cache: join(tmpdir(), 'rvb-hardhat-cache'), artifacts: join(tmpdir(), 'rvb-hardhat-artifacts') },
  networks: {
    hardhat: {
      chainId,
      // Hardhat's well-known development mnemonic: test keys only, never real funds.
      accounts: { mnemonic: 'test test test test test test test test test test test junk', count: 10 },
      mining: { auto: true },
      // Like a real node: a transaction that reverts is still mined and its hash returned.
      throwOnTransactionFailures: false,
      throwOnCallFailures: true,
    },
  },
};
