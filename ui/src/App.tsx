// The program's frame: the header and the main area that the views fill.
export default function App() {
  return (
    <div className="app-shell flex h-screen flex-col">
      <header className="app-header flex h-14 shrink-0 items-center px-5">
        <h1 className="app-title text-xl font-semibold tracking-wide">Brevanty</h1>
      </header>
      <main className="app-main min-h-0 flex-1 overflow-auto" />
    </div>
  );
}
