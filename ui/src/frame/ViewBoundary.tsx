import { CircleAlert } from "lucide-react";
import { Component, type ReactNode } from "react";
import { Button } from "../components/Button";

// `className`: the box the failure stands in, in place of the one the view would have drawn.
type Props = { title: string; className?: string; children: ReactNode };
type State = { error: unknown };

// Keeps one view's failure inside that view: the sidebar, the other views and every write in
// progress stay usable. The frame gives each view its own boundary, keyed by the view.
export class ViewBoundary extends Component<Props, State> {
  state: State = { error: null };

  static getDerivedStateFromError(error: unknown): State {
    return { error: error ?? new Error("Unknown failure") };
  }

  componentDidCatch(error: unknown): void {
    console.error(`The ${this.props.title} view failed`, error);
  }

  render(): ReactNode {
    const { error } = this.state;
    if (error === null) return this.props.children;
    const detail = error instanceof Error ? error.message : String(error);
    const failure = (
      <section className="view-failure" role="alert">
        <CircleAlert size={28} />
        <h2>{`The ${this.props.title} view could not be shown`}</h2>
        <p>{detail}</p>
        <Button variant="outline" onClick={() => this.setState({ error: null })}>
          Try again
        </Button>
      </section>
    );
    return this.props.className === undefined ? failure : <section className={this.props.className}>{failure}</section>;
  }
}
