import { forwardRef, memo, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type PointerEvent as ReactPointerEvent } from "react";
import type { Person, Portrait, Relationship } from "../api/types";
import { usePage } from "../app/usePage";
import { GENERIC_ICONS } from "./icons";
import {
  BUTTON_STEP,
  cardInViewport,
  cardsBox,
  childrenOf,
  clampScale,
  DEFAULT_CARD_SIZE,
  drawnEdges,
  EDGE_BOX,
  familyGroupIds,
  findHomePath,
  fitBox,
  FIRST_SHOWN,
  hiddenParentCount,
  layoutFamilyGroup,
  meanPoint,
  MORE_SHOWN,
  OVERVIEW_BOX,
  panToCentre,
  parentsOf,
  partnersOf,
  peopleMapFor,
  quickCardPlace,
  relationshipIndexFor,
  REVEAL_MIN_SCALE,
  viewportHeight,
  visibleRelationships,
  WHEEL_STEP,
  type BranchLimits,
  type Edge,
  type PeopleMap,
  type Point,
  type Size,
} from "./layout";
import {
  finderMatches,
  lifeSpanText,
  moreButtonText,
  relationshipPhrase,
  sexCategory,
  showParentsLabel,
  siblingCountText,
} from "./personText";

export type TreeChartProps = {
  treeId: string;
  people: Person[];
  relationships: Relationship[];
  homePersonId: string | null;
  selectedPersonId: string | null;
  onSelect: (personId: string) => void;
  onOpenPerson: (personId: string) => void;
};

const FIRST_LIMITS: BranchLimits = { siblings: FIRST_SHOWN, children: FIRST_SHOWN };
// The quick card's size until it has been measured.
const QUICK_CARD_SIZE: Size = { width: 310, height: 250 };
const NO_SIZES: ReadonlyMap<string, Size> = new Map();
const NO_PORTRAITS: ReadonlyMap<string, Portrait> = new Map();

// The nearest box around the element that scrolls vertically: the page's main area.
function scrollParent(element: HTMLElement): HTMLElement | null {
  for (let box = element.parentElement; box; box = box.parentElement) {
    if (/(auto|scroll)/.test(getComputedStyle(box).overflowY)) return box;
  }
  return null;
}

// How tall the scroller's content stands, from its top to the foot of its last part.
function contentHeight(scroller: HTMLElement): number {
  const last = scroller.lastElementChild;
  if (!last) return 0;
  return last.getBoundingClientRect().bottom - scroller.getBoundingClientRect().top + scroller.scrollTop;
}

// Presses on these never start a canvas drag.
function keepPress(event: ReactPointerEvent) {
  event.stopPropagation();
}

function PersonAvatar({ person, portrait }: { person: Person; portrait?: Portrait }) {
  if (portrait) return <img className="tree-node-photo" src={portrait.dataUrl} alt="" />;
  return <img className="tree-node-photo tree-node-generic-icon" src={GENERIC_ICONS[sexCategory(person)]} alt="" />;
}

type CardProps = {
  person: Person;
  at: Point;
  size: Size;
  home: boolean;
  focused: boolean;
  revealed: boolean;
  hiddenParents: number;
  portrait?: Portrait;
  onQuick: (id: string) => void;
  onFocus: (id: string) => void;
  onReveal: (id: string) => void;
  onHide: (id: string) => void;
};

const PersonCard = memo(function PersonCard(props: CardProps) {
  const { person, at, size, home, focused } = props;
  const span = lifeSpanText(person);
  const classes = `tree-node${home ? " home" : ""}${focused ? " focused" : ""}`;
  return (
    <article
      className={classes}
      data-person-id={person.id}
      aria-label={`${person.name}. ${span}`}
      style={{ left: at.x - size.width / 2, top: at.y - size.height / 2 }}
      onPointerDown={keepPress}
    >
      <button type="button" className="tree-node-main" onClick={() => props.onQuick(person.id)}>
        <PersonAvatar person={person} portrait={props.portrait} />
        <span className="tree-node-details">
          {home && <span className="tree-home-badge">Home</span>}
          <strong>{person.name}</strong>
          <small>{span}</small>
        </span>
      </button>
      {!focused && (
        <button
          type="button"
          className="tree-node-focus"
          aria-label={`View ${person.name}'s family`}
          title={`View ${person.name}'s family`}
          onClick={() => props.onFocus(person.id)}
        >
          ◎
        </button>
      )}
      {props.revealed ? (
        <button
          type="button"
          className="tree-node-expand"
          aria-label={`Hide ${person.name}'s parents`}
          title="Hide parents"
          onClick={() => props.onHide(person.id)}
        >
          ↓
        </button>
      ) : (
        props.hiddenParents > 0 && (
          <button
            type="button"
            className="tree-node-expand"
            aria-label={showParentsLabel(props.hiddenParents, person.name)}
            title="Show parents"
            onClick={() => props.onReveal(person.id)}
          >
            ↑
          </button>
        )
      )}
    </article>
  );
});

function Overview({ edges, positions, homeId }: { edges: Edge[]; positions: Map<string, Point>; homeId: string | null }) {
  const { x, y, width, height } = OVERVIEW_BOX;
  return (
    <svg className="tree-minimap" role="img" aria-label="Visible tree overview" viewBox={`${x} ${y} ${width} ${height}`}>
      {edges.map((edge) => {
        const from = positions.get(edge.fromId)!;
        const to = positions.get(edge.toId)!;
        return <line key={edge.id} x1={from.x} y1={from.y} x2={to.x} y2={to.y} />;
      })}
      {[...positions].map(([id, at]) =>
        id === homeId ? (
          <circle key={id} className="home-dot" cx={at.x} cy={at.y} r={24} />
        ) : (
          <circle key={id} cx={at.x} cy={at.y} r={16} />
        ),
      )}
    </svg>
  );
}

function namesOf(ids: string[], count: number, people: PeopleMap): string {
  return ids
    .slice(0, count)
    .map((id) => people.get(id)?.name ?? "")
    .join(" · ");
}

const QuickCard = forwardRef<HTMLElement, {
  person: Person;
  portrait?: Portrait;
  relatives: { parents: string; partners: string; children: string };
  place: Point;
  onClose: () => void;
  onOpen: () => void;
}>(function QuickCard(props, ref) {
  const { person, portrait, relatives, place } = props;
  const lines = [
    ["Parents: ", relatives.parents],
    ["Partner: ", relatives.partners],
    ["Children: ", relatives.children],
  ].filter(([, names]) => names !== "");
  return (
    <aside
      ref={ref}
      className="tree-quick-card"
      role="dialog"
      aria-label={`${person.name} quick details`}
      style={{ left: place.x, top: place.y, right: "auto" }}
      onPointerDown={keepPress}
    >
      <button type="button" className="quick-close" aria-label="Close details" onClick={props.onClose}>
        ×
      </button>
      {portrait && <img className="quick-photo" src={portrait.dataUrl} alt="" />}
      <span className="tree-node-kicker">Quick view</span>
      <h2>{person.name}</h2>
      <p>{lifeSpanText(person)}</p>
      {lines.length > 0 && (
        <div className="quick-relatives">
          {lines.map(([label, names]) => (
            <p key={label}>
              {label}
              {names}
            </p>
          ))}
        </div>
      )}
      <div className="quick-actions">
        <button type="button" onClick={props.onOpen}>
          Open profile
        </button>
      </div>
    </aside>
  );
});

// The family chart around one focus person: a pannable, zoomable canvas of cards and lines.
export const TreeChart = memo(function TreeChart(props: TreeChartProps) {
  const { treeId, people, relationships, homePersonId, onSelect, onOpenPerson } = props;
  const { frame } = usePage();
  const index = useMemo(() => relationshipIndexFor(relationships), [relationships]);
  const peopleMap = useMemo(() => peopleMapFor(people), [people]);
  const candidate = homePersonId || props.selectedPersonId || people[0]?.id || "";

  // The host mounts one chart per tree, so the reset for a new tree is the first state.
  const [focusState, setFocus] = useState(candidate);
  const focus = focusState || candidate;
  const [revealedIds, setRevealed] = useState<string[]>([]);
  const [limits, setLimits] = useState<BranchLimits>(FIRST_LIMITS);
  const [scale, setScale] = useState(1);
  const [pan, setPan] = useState<Point>({ x: 0, y: 0 });
  const [pendingRevealId, setPendingReveal] = useState<string | null>(null);
  const [cardSizes, setCardSizes] = useState<ReadonlyMap<string, Size>>(NO_SIZES);
  const [dragging, setDragging] = useState(false);
  const [finderText, setFinderText] = useState("");
  const [quickId, setQuickId] = useState<string | null>(null);
  const [portraits, setPortraits] = useState<ReadonlyMap<string, Portrait>>(NO_PORTRAITS);

  const viewport = useRef<HTMLDivElement>(null);
  const stage = useRef<HTMLDivElement>(null);
  const drag = useRef<{ x: number; y: number; pan: Point } | null>(null);
  const scaleRef = useRef(scale);
  scaleRef.current = scale;

  const layout = useMemo(
    () => layoutFamilyGroup(focus, revealedIds, limits, index, peopleMap),
    [focus, revealedIds, limits, index, peopleMap],
  );
  const { positions, visibleIds } = layout;
  const homeShown = homePersonId !== null && peopleMap.has(homePersonId);
  const homePath = useMemo(
    () => (homePersonId && focus ? findHomePath(homePersonId, focus, relationships, index) : []),
    [homePersonId, focus, relationships, index],
  );
  const routeIds = useMemo(() => new Set(homePath.map((step) => step.relationship.id)), [homePath]);
  const shownRelationships = useMemo(() => visibleRelationships(visibleIds, index), [visibleIds, index]);
  const edges = useMemo(
    () => drawnEdges(shownRelationships, positions, cardSizes, routeIds),
    [shownRelationships, positions, cardSizes, routeIds],
  );
  const positionsRef = useRef(positions);
  positionsRef.current = positions;

  const indexRef = useRef(index);
  indexRef.current = index;
  const peopleRef = useRef(peopleMap);
  peopleRef.current = peopleMap;
  const sizesRef = useRef(cardSizes);
  sizesRef.current = cardSizes;

  const centreOn = useCallback((id: string, s: number = scaleRef.current) => {
    const at = positionsRef.current.get(id);
    const element = viewport.current;
    if (!at || !element) return;
    setScale(s);
    setPan(panToCentre(at, s, { width: element.clientWidth, height: element.clientHeight }));
  }, []);

  const focusOn = useCallback(
    (id: string) => {
      setFocus(id);
      setRevealed([]);
      setLimits(FIRST_LIMITS);
      setPendingReveal(null);
      setQuickId(null);
      onSelect(id);
    },
    [onSelect],
  );
  const revealParents = useCallback((id: string) => {
    setRevealed((ids) => (ids.includes(id) ? ids : [...ids, id]));
    setPendingReveal(id);
  }, []);
  const hideParents = useCallback((id: string) => setRevealed((ids) => ids.filter((other) => other !== id)), []);
  const focusRef = useRef(focus);
  focusRef.current = focus;
  const zoomBy = useCallback(
    (delta: number) => centreOn(focusRef.current, clampScale(scaleRef.current + delta)),
    [centreOn],
  );

  // The whole family group of the focus (parents, partners, children) in view, as large as fits
  // up to scale 1.
  const fitFamilyGroup = useCallback(() => {
    const element = viewport.current;
    const positions = positionsRef.current;
    const at = positions.get(focusRef.current);
    if (!element || !at) return;
    const group = familyGroupIds(focusRef.current, positions, indexRef.current, peopleRef.current);
    const box = cardsBox(group, positions, sizesRef.current);
    if (!box) return;
    const view = fitBox(box, at, { width: element.clientWidth, height: element.clientHeight });
    setScale(view.scale);
    setPan(view.pan);
  }, []);

  // The viewport takes the height the window leaves the page around it, so that the chart and its
  // legend stand in the window without scrolling, within the chart's bounds. It follows the
  // window and whatever comes and goes above it (an error banner, an activity row), keeping the
  // middle of the view where it was.
  useLayoutEffect(() => {
    const element = viewport.current;
    const scroller = element ? scrollParent(element) : null;
    if (!element || !scroller || typeof ResizeObserver === "undefined") return;
    const fitHeight = () => {
      const old = element.offsetHeight;
      const height = viewportHeight(scroller.clientHeight, contentHeight(scroller) - old);
      if (height === old) return;
      element.style.height = `${height}px`;
      setPan((p) => ({ x: p.x, y: p.y + (height - old) / 2 }));
    };
    const sizes = new ResizeObserver(fitHeight);
    const watchParts = () => {
      sizes.disconnect();
      sizes.observe(scroller);
      for (const part of scroller.children) sizes.observe(part);
    };
    const parts = new MutationObserver(watchParts);
    parts.observe(scroller, { childList: true });
    watchParts();
    fitHeight();
    return () => {
      parts.disconnect();
      sizes.disconnect();
    };
  }, []);

  // The first showing stands in place from its first paint, with no slide in from the corner: the
  // viewport has its size before anything is painted, and the stage takes that first place with
  // its easing held off, which returns only once the place is drawn.
  const [firstCentred, setFirstCentred] = useState(false);
  const [easing, setEasing] = useState(false);
  useLayoutEffect(() => {
    const element = viewport.current;
    if (firstCentred || !element || element.clientWidth === 0) return;
    fitFamilyGroup();
    setFirstCentred(true);
  }, [firstCentred, fitFamilyGroup]);
  useLayoutEffect(() => {
    if (!firstCentred || easing || !stage.current) return;
    void getComputedStyle(stage.current).transform;
    setEasing(true);
  }, [firstCentred, easing]);

  // A new focus, and the first showing, bring the focus's family group into view once drawn. A
  // viewport not laid out yet (no size) is fitted when it first gets its size.
  useEffect(() => {
    const element = viewport.current;
    let observer: ResizeObserver | undefined;
    const frameId = requestAnimationFrame(() => {
      if (!element || element.clientWidth > 0 || typeof ResizeObserver === "undefined") {
        fitFamilyGroup();
        setFirstCentred(true);
        return;
      }
      observer = new ResizeObserver(() => {
        if (element.clientWidth === 0) return;
        observer?.disconnect();
        fitFamilyGroup();
        setFirstCentred(true);
      });
      observer.observe(element);
    });
    return () => {
      cancelAnimationFrame(frameId);
      observer?.disconnect();
    };
  }, [focus, fitFamilyGroup]);

  // Revealed parents are brought into view once they stand somewhere.
  useEffect(() => {
    if (pendingRevealId === null) return;
    const placed = parentsOf(pendingRevealId, index, peopleMap)
      .map((id) => positions.get(id))
      .filter((at): at is Point => at !== undefined);
    if (placed.length === 0) return;
    const frameId = requestAnimationFrame(() => {
      const element = viewport.current;
      if (!element) return;
      const s = Math.max(scaleRef.current, REVEAL_MIN_SCALE);
      setScale(s);
      setPan(panToCentre(meanPoint(placed), s, { width: element.clientWidth, height: element.clientHeight }));
      setPendingReveal(null);
    });
    return () => cancelAnimationFrame(frameId);
  }, [pendingRevealId, positions, index, peopleMap]);

  // The wheel zooms; it must be able to stop the page from scrolling, so it is not passive.
  useEffect(() => {
    const element = viewport.current;
    if (!element) return;
    const onWheel = (event: WheelEvent) => {
      event.preventDefault();
      zoomBy(event.deltaY > 0 ? -WHEEL_STEP : WHEEL_STEP);
    };
    element.addEventListener("wheel", onWheel, { passive: false });
    return () => element.removeEventListener("wheel", onWheel);
  }, [zoomBy]);

  // Cards are measured as drawn; the map changes only when a size really changed.
  useLayoutEffect(() => {
    const element = stage.current;
    if (!element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver((entries) => {
      setCardSizes((sizes) => {
        let next: Map<string, Size> | null = null;
        for (const entry of entries) {
          const card = entry.target as HTMLElement;
          const id = card.dataset.personId;
          if (!id) continue;
          // The whole card, frame included, so cards centre on their point and lines meet their edges.
          const size = { width: card.offsetWidth, height: card.offsetHeight };
          const old = (next ?? sizes).get(id);
          if (old && old.width === size.width && old.height === size.height) continue;
          next ??= new Map(sizes);
          next.set(id, size);
        }
        return next ?? sizes;
      });
    });
    for (const card of element.querySelectorAll<HTMLElement>(".tree-node")) observer.observe(card);
    return () => observer.disconnect();
  }, [visibleIds]);

  // Portraits of the people shown; a newer request or leaving the chart drops an older answer.
  useEffect(() => {
    if (visibleIds.length === 0) {
      setPortraits(NO_PORTRAITS);
      return;
    }
    let current = true;
    frame.api.listPortraits(treeId, visibleIds).then(
      (list) => current && setPortraits(new Map(list.map((portrait) => [portrait.personId, portrait]))),
      () => current && setPortraits(NO_PORTRAITS),
    );
    return () => {
      current = false;
    };
  }, [frame, treeId, visibleIds]);

  const onPointerDown = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    event.currentTarget.setPointerCapture?.(event.pointerId);
    drag.current = { x: event.clientX, y: event.clientY, pan };
    setDragging(true);
  };
  const onPointerMove = (event: ReactPointerEvent<HTMLDivElement>) => {
    const start = drag.current;
    if (!start) return;
    setPan({ x: start.pan.x + event.clientX - start.x, y: start.pan.y + event.clientY - start.y });
  };
  const endDrag = () => {
    drag.current = null;
    setDragging(false);
  };

  // The quick card stands clear of the card it belongs to; while the canvas is dragged it keeps
  // its place rather than hopping from corner to corner.
  const quickRef = useRef<HTMLElement>(null);
  const [quickSize, setQuickSize] = useState<Size>(QUICK_CARD_SIZE);
  // Measured after every render on purpose: the card's size follows whatever it shows.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  useLayoutEffect(() => {
    const element = quickRef.current;
    if (!element) return;
    const size = { width: element.offsetWidth, height: element.offsetHeight };
    setQuickSize((old) => (old.width === size.width && old.height === size.height ? old : size));
  });
  const quickPlaceRef = useRef<Point>({ x: 0, y: 0 });
  const quickAt = quickId ? positions.get(quickId) : undefined;
  if (quickAt && !dragging && viewport.current) {
    const card = cardInViewport(quickAt, cardSizes.get(quickId!) ?? DEFAULT_CARD_SIZE, scale, pan);
    quickPlaceRef.current = quickCardPlace(card, quickSize, { width: viewport.current.clientWidth, height: viewport.current.clientHeight });
  }

  // Escape closes the quick card, wherever the keyboard focus is.
  useEffect(() => {
    if (quickId === null) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") setQuickId(null);
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, [quickId]);

  const home = homeShown ? peopleMap.get(homePersonId!)! : undefined;
  const matches = useMemo(() => finderMatches(people, finderText), [people, finderText]);
  const quickPerson = quickId ? peopleMap.get(quickId) : undefined;
  const { x: ex, y: ey, width: ew, height: eh } = EDGE_BOX;

  return (
    <div className="tree-workspace">
      <div className="tree-context-bar">
        <div>
          {home ? (
            <>
              <span className="home-pin">HOME</span>
              <strong>{home.name}</strong>
              <span className="relationship-copy">{relationshipPhrase(home.name, homePath)}</span>
            </>
          ) : (
            <span className="relationship-copy">Choose a Home person in Settings to anchor this tree.</span>
          )}
          {focus && <span className="relationship-copy">{siblingCountText(layout.siblingCount)}</span>}
        </div>
        <div className="tree-context-actions">
          <label className="tree-finder">
            <span className="sr-only">Find a person in the tree</span>
            <input value={finderText} placeholder="Find a person" onChange={(event) => setFinderText(event.target.value)} />
          </label>
          {matches.length > 0 && (
            <div className="tree-finder-results">
              {matches.map((person) => (
                <button
                  type="button"
                  key={person.id}
                  onClick={() => {
                    setFinderText("");
                    focusOn(person.id);
                  }}
                >
                  {person.name}
                </button>
              ))}
            </div>
          )}
          {home && (
            <button type="button" className="tree-action" onClick={() => focusOn(home.id)}>
              Return Home
            </button>
          )}
        </div>
      </div>

      <div
        ref={viewport}
        className="tree-viewport"
        role="application"
        aria-label="Interactive family tree. Drag the empty canvas to pan and use the zoom controls to change scale."
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={endDrag}
        onPointerCancel={endDrag}
      >
        <div
          ref={stage}
          className={dragging ? "tree-stage is-dragging" : "tree-stage"}
          style={{ transform: `translate(${pan.x}px, ${pan.y}px) scale(${scale})`, transition: easing ? undefined : "none" }}
        >
          <svg className="tree-graph-lines" viewBox={`${ex} ${ey} ${ew} ${eh}`} aria-hidden="true">
            {edges.map((edge) => (
              <path key={edge.id} className={edge.className} d={edge.d} />
            ))}
          </svg>
          {visibleIds.map((id) => (
            <PersonCard
              key={id}
              person={peopleMap.get(id)!}
              at={positions.get(id)!}
              size={cardSizes.get(id) ?? DEFAULT_CARD_SIZE}
              home={id === homePersonId}
              focused={id === focus}
              revealed={revealedIds.includes(id)}
              hiddenParents={hiddenParentCount(id, positions, index, peopleMap)}
              portrait={portraits.get(id)}
              onQuick={setQuickId}
              onFocus={focusOn}
              onReveal={revealParents}
              onHide={hideParents}
            />
          ))}
        </div>

        {(layout.siblingsRemaining > 0 || layout.childrenRemaining > 0) && (
          <div className="tree-branch-actions" onPointerDown={keepPress}>
            {layout.siblingsRemaining > 0 && (
              <button type="button" onClick={() => setLimits((l) => ({ ...l, siblings: l.siblings + MORE_SHOWN }))}>
                {moreButtonText(layout.siblingsRemaining, "siblings")}
              </button>
            )}
            {layout.childrenRemaining > 0 && (
              <button type="button" onClick={() => setLimits((l) => ({ ...l, children: l.children + MORE_SHOWN }))}>
                {moreButtonText(layout.childrenRemaining, "children")}
              </button>
            )}
          </div>
        )}

        <div className="tree-canvas-controls" onPointerDown={keepPress}>
          <button type="button" aria-label="Zoom in" onClick={() => zoomBy(BUTTON_STEP)}>
            +
          </button>
          <button type="button" aria-label="Zoom out" onClick={() => zoomBy(-BUTTON_STEP)}>
            −
          </button>
          <button type="button" aria-label="Center focused person" onClick={() => centreOn(focus, 1)}>
            ◎
          </button>
        </div>

        <Overview edges={edges} positions={positions} homeId={homePersonId} />

        {quickPerson && (
          <QuickCard
            ref={quickRef}
            place={quickPlaceRef.current}
            person={quickPerson}
            portrait={portraits.get(quickPerson.id)}
            relatives={{
              parents: namesOf(parentsOf(quickPerson.id, index, peopleMap), 2, peopleMap),
              partners: namesOf(partnersOf(quickPerson.id, index, peopleMap), 2, peopleMap),
              children: namesOf(childrenOf(quickPerson.id, index, peopleMap), 4, peopleMap),
            }}
            onClose={() => setQuickId(null)}
            onOpen={() => onOpenPerson(quickPerson.id)}
          />
        )}
      </div>
    </div>
  );
});
