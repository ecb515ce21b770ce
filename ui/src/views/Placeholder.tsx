// Stands in for a view that is built later; it shows only the view's name.
export function ViewPlaceholder({ eyebrow, title }: { eyebrow: string; title: string }) {
  return (
    <div className="page-head">
      <div>
        <span className="eyebrow">{eyebrow}</span>
        <h1>{title}</h1>
      </div>
    </div>
  );
}
