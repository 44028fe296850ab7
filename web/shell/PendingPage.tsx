/** A page whose screen is not built yet: it shows its title and nothing else. */
export function PendingPage({ title }: { title: string }) {
  return (
    <main className="pending-page">
      <h1>{title}</h1>
    </main>
  );
}
