// A record's transaction hash, shortened, with its full value as the tooltip.
export function TxHash({ value }: { value: string }) {
  const short = value.length > 18 ? `${value.slice(0, 10)}…${value.slice(-6)}` : value;
  return (
    <code className="activity-hash" title={value}>
      {short}
    </code>
  );
}
