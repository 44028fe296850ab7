import './access.css';

/** The centred card an account page shows while it checks the stored session. */
export function LoadingCard({ label, text }: { label: string; text: string }) {
  return (
    <div className="auth-page auth-page-loading">
      <main className="auth-card-area">
        <section className="auth-card auth-loading" role="status">
          <strong>{label}</strong>
          <span>{text}</span>
        </section>
      </main>
    </div>
  );
}
