/** The router's not-found page: says so and leads back to the app's start. */
export function NotFoundPage() {
  return (
    <main className="shell-center">
      <div className="card shell-center__card">
        <p className="not-found-code muted-text" aria-hidden>
          404
        </p>
        <h1 className="shell-center__title">Page Not Found</h1>
        <p className="muted-text">The page you are looking for does not exist.</p>
        <a className="button button--primary not-found-home" href="/">
          Go to Ravelbloom
        </a>
      </div>
    </main>
  );
}
