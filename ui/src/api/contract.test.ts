// @vitest-environment node
// The client against the real dispatcher: every method of the api goes through the headless
// runner (build/bin/brevanty-invoke) on a small tree, and every answer, and every progress
// message, is read back through the shapes generated from the back end's descriptors. A command
// or key the back end does not know, or a member renamed on either side, fails here.
import { spawn, type ChildProcessWithoutNullStreams } from "node:child_process";
import { existsSync } from "node:fs";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { createServer, type Server } from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";
import { createInterface } from "node:readline";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { shapeFaults } from "../test/wireShapes";
import { createApi, type Api } from "./client";
import type { Issue, Person } from "./types";
import type { ProgressChannel } from "./wire.generated";
import { answerShapes, recordShapes, type Shape } from "./wireShapes.generated";

const root = path.resolve(__dirname, "../../..");
const runner = path.join(root, "build/bin/brevanty-invoke");
const gazetteer = path.join(root, "backend/resources/gazetteer.sqlite");

// John Smith twice (a likely duplicate), the first with two birthplaces (a conflict to classify)
// and a death before his birth (a quick fix); two married couples, one apart from the rest.
const GEDCOM = `0 HEAD
1 CHAR UTF-8
0 @I1@ INDI
1 NAME John /Smith/
1 SEX M
1 BIRT
2 DATE 1850
2 PLAC Boston, Suffolk, Massachusetts, USA
1 BIRT
2 DATE 1850
2 PLAC Springfield
1 DEAT
2 DATE 1840
2 PLAC Boston
0 @I2@ INDI
1 NAME John /Smith/
1 SEX M
1 BIRT
2 DATE 1851
2 PLAC Boston, Massachusetts, USA
0 @I3@ INDI
1 NAME Mary /Jones/
1 SEX F
1 BIRT
2 DATE 1852
2 PLAC Paris, France
0 @I4@ INDI
1 NAME Lone /Walker/
1 BIRT
2 DATE 1900
2 PLAC Hoya, Sweden
0 @I5@ INDI
1 NAME Rose /Walker/
1 SEX F
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I3@
0 @F2@ FAM
1 HUSB @I4@
1 WIFE @I5@
0 @S1@ SOUR
1 TITL Census
0 TRLR
`;

// The local model server and the research services, by request path. The model's reply follows
// the schema it is sent: place candidates, a fix suggestion or an explanation.
function fakeServices(): Server {
  const research: Record<string, unknown> = {
    "/api.php": [
      { matches: [{ Name: "Smith-12", FirstName: "John", LastNameAtBirth: "Smith", BirthDate: "1850-01-02", IsLiving: 0 }] },
    ],
    "/w/api.php": { search: [{ id: "Q4711", label: "John Smith", description: "Boston merchant" }] },
    "/api/tags": { models: [{ name: "fake-model" }] },
  };
  const modelContent = (schemaKeys: string[]) => {
    if (schemaKeys.includes("candidates")) {
      const candidate = {
        normalizedDisplayLabel: "Boston, Massachusetts, United States",
        locality: "Boston",
        county: "Suffolk",
        region: "Massachusetts",
        country: "United States",
        latitude: 42.36,
        longitude: -71.06,
        confidence: "medium",
        rationale: "The family lived there.",
        alternatives: [],
        requiresHumanConfirmation: true,
      };
      return { candidates: [candidate] };
    }
    const text = { explanation: "The death is dated before the birth.", limitations: "Only the dates were read." };
    return schemaKeys.includes("operation")
      ? { ...text, operation: "remove_fact", dateText: "", place: "", detail: "", survivorId: "" }
      : text;
  };
  return createServer((request, response) => {
    const url = new URL(request.url ?? "/", "http://127.0.0.1");
    let body = "";
    request.on("data", (chunk) => (body += chunk));
    request.on("end", () => {
      let reply = research[url.pathname];
      if (url.pathname === "/api/chat") {
        const keys = Object.keys(JSON.parse(body).format?.properties ?? {});
        reply = { message: { role: "assistant", content: JSON.stringify(modelContent(keys)) } };
      }
      response.writeHead(reply ? 200 : 503, { "content-type": "application/json" });
      response.end(JSON.stringify(reply ?? { error: "down for maintenance" }));
    });
  });
}

type Outcome = { resolve: (value: unknown) => void; reject: (reason: unknown) => void; channels: TestChannel<unknown>[] };

// The runner in its one-call-per-line mode; its progress lines go to the channels of their call.
class Runner {
  private readonly child: ChildProcessWithoutNullStreams;
  private readonly pending = new Map<number, Outcome>();
  private lastId = 0;
  readonly commands: string[] = [];

  constructor(args: string[]) {
    this.child = spawn(runner, [...args, "--lines"]);
    let stderr = "";
    this.child.stderr.on("data", (chunk) => (stderr += chunk));
    createInterface({ input: this.child.stdout }).on("line", (line) => this.receive(JSON.parse(line)));
    // A runner that ends leaves no call waiting: each fails with what it said.
    this.child.once("exit", (status) => {
      for (const outcome of this.pending.values()) outcome.reject(`the runner ended (${status}): ${stderr}`);
      this.pending.clear();
    });
  }

  invoke = (command: string, args: Record<string, unknown>): Promise<unknown> => {
    this.commands.push(command);
    const id = ++this.lastId;
    const channels = Object.values(args).filter((value): value is TestChannel<unknown> => value instanceof TestChannel);
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, channels });
      this.child.stdin.write(`${JSON.stringify({ id, cmd: command, args })}\n`);
    });
  };

  private receive(event: { id: number; progress?: unknown; ok?: unknown; error?: string }) {
    const outcome = this.pending.get(event.id);
    if (!outcome) return;
    if ("progress" in event) {
      for (const channel of outcome.channels) channel.onmessage(event.progress);
      return;
    }
    this.pending.delete(event.id);
    if ("ok" in event) outcome.resolve(event.ok);
    else outcome.reject(event.error);
  }

  async stop() {
    if (this.child.exitCode !== null) return;
    this.child.stdin.end();
    await new Promise((resolve) => this.child.once("exit", resolve));
  }
}

// A channel as the shell's: written as a reference in the call, given the call's progress.
let lastChannel = 0;
class TestChannel<M> implements ProgressChannel<M> {
  readonly id = ++lastChannel;
  constructor(readonly onmessage: (message: M) => void) {}
  toJSON() {
    return `__CHANNEL__:${this.id}`;
  }
}

// What the runner's answers broke of the generated shapes, by method.
const faults: string[] = [];
const exercised = new Set<string>();

// The api over the runner, each answer checked against the generated shape of its command.
function checkedApi(backend: Runner): Api {
  const api = createApi(backend.invoke, (onMessage) => new TestChannel(onMessage));
  const checked: Record<string, unknown> = {};
  for (const [method, run] of Object.entries(api)) {
    checked[method] = async (...args: unknown[]) => {
      const answer = await (run as (...a: unknown[]) => Promise<unknown>)(...args).catch((error: unknown) => {
        throw new Error(`${method} was refused: ${String(error)}`);
      });
      const command = backend.commands[backend.commands.length - 1];
      const shape: Shape | undefined = answerShapes[command];
      faults.push(...(shape ? shapeFaults(shape, answer, method) : [`${method}: ${command} has no answer shape`]));
      exercised.add(method);
      return answer;
    };
  }
  return checked as Api;
}

// A refusal that shows the call reached its command: not an unknown name, nor an argument the
// command could not read.
async function refusedByCommand(call: Promise<unknown>, method: string): Promise<string> {
  const message = String(await call.then(() => "answered", (error: unknown) => error));
  exercised.add(method);
  expect(message).not.toMatch(/^Command \S+ not found$|^invalid args/);
  return message;
}

// Both come from the build (scripts/build.sh); the runner does not start without the gazetteer.
const built = existsSync(runner) && existsSync(gazetteer);

describe.skipIf(!built)("the client against the real dispatcher", () => {
  let folder: string;
  let services: Server;
  let backend: Runner;
  let api: Api;

  beforeAll(async () => {
    folder = await mkdtemp(path.join(tmpdir(), "brevanty-contract-"));
    services = fakeServices();
    await new Promise<void>((resolve) => services.listen(0, "127.0.0.1", resolve));
    const port = (services.address() as { port: number }).port;
    const address = `http://127.0.0.1:${port}`;
    const args = ["--data-dir", path.join(folder, "data"), "--research-url", address, "--model-url", address];
    backend = new Runner([...args, "--gazetteer", gazetteer]);
    api = checkedApi(backend);
    await writeFile(path.join(folder, "smith.ged"), GEDCOM);
    await writeFile(path.join(folder, "portrait.png"), Buffer.from("89504e470d0a1a0a", "hex"));
  });

  afterAll(async () => {
    await backend?.stop();
    services?.close();
    if (folder) await rm(folder, { recursive: true, force: true });
  });

  it("answers every method in the generated shapes", { timeout: 120_000 }, async () => {
    // Settings and the catalog.
    await api.analyticsStatus();
    await api.setAnalyticsConsent(false);
    await api.trackAnalyticsEvent({ name: "issue_reviewed", status: "success", reviewAction: "dismissed" });
    await api.placeAiStatus();
    await api.setPlaceAiConsent(true);
    expect((await api.ollamaStatus()).models).toEqual(["fake-model"]);
    await api.sourceRegistry();
    const made = await api.createTree("Scratch");
    await api.renameTree(made.id, "Scratch tree");
    await api.setLastOpenedTree(made.id);
    expect(await api.getLastOpenedTree()).toBe(made.id);

    // The import, with its progress.
    const file = path.join(folder, "smith.ged");
    expect((await api.previewGedcom(file)).peopleCount).toBe(5);
    const phases: string[] = [];
    const treeId = await api.importGedcom(file, "Smith family", (message) => {
      faults.push(...shapeFaults({ record: "ImportProgress" }, message, "importGedcom progress"));
      phases.push(message.phase);
    });
    expect(phases).toContain("finalizing");
    expect((await api.listTrees()).map((tree) => tree.name).sort()).toEqual(["Scratch tree", "Smith family"]);

    // People, links, sources and media.
    const core = await api.loadTreeCore(treeId);
    const byName = (name: string) => core.people.filter((person: Person) => person.name === name);
    const [john, twin] = byName("John Smith");
    const [mary] = byName("Mary Jones");
    const [lone] = byName("Lone Walker");
    const [rose] = byName("Rose Walker");
    expect(await api.listPeople(treeId, "walker")).toHaveLength(2);
    await api.listPeople(treeId);
    const detail = await api.getPerson(treeId, john.id);
    const saved = await api.savePerson(treeId, {
      name: "Ann Smith",
      variants: ["Annie"],
      notes: "",
      livingStatus: "deceased",
      facts: [{ kind: "birth", dateText: "1880", place: "Boston", detail: "" }],
    });
    const source = await api.addSource(treeId, { title: "Parish register", url: "", citation: "p. 4", notes: "" });
    await api.listSources(treeId);
    const link = await api.addRelationship(treeId, john.id, saved.id, "biological_parent", source.id);
    await api.updateRelationship(treeId, link.id, mary.id, saved.id, "biological_parent");
    await api.listRelationships(treeId);
    await api.removeRelationship(treeId, link.id);
    await api.setHomePerson(treeId, john.id);
    expect(await api.getHomePerson(treeId)).toBe(john.id);
    await api.clearHomePerson(treeId);
    await api.addAttachment(treeId, john.id, path.join(folder, "portrait.png"));
    await api.listAttachments(treeId, john.id);
    await api.listPortraits(treeId, [john.id]);

    // The review.
    const issues = async () => api.listIssues(treeId);
    const ofKind = async (kind: string): Promise<Issue> => {
      const found = (await issues()).find((issue) => issue.kind === kind && !issue.dismissed);
      if (!found) throw new Error(`no ${kind} finding`);
      return found;
    };
    const duplicate = await ofKind("duplicate");
    expect((await api.explainIssue(treeId, duplicate.key, "fake-model")).usedAi).toBe(true);
    const chronology = await ofKind("chronology");
    expect((await api.getOrCreateIssueSuggestion(treeId, chronology.key, "fake-model")).proposal).not.toBeNull();
    await api.markIssueReviewed(treeId, duplicate.key, duplicate.fingerprint);
    const unlinked = await ofKind("unlinked");
    await api.dismissIssue(treeId, unlinked.key, unlinked.fingerprint);
    const current = await ofKind("chronology");
    await api.approveIssue(treeId, current.key, current.revision);
    // An approved fix is the kind of change that can be undone.
    const approved = (await api.listChanges(treeId)).find((change) => change.canUndo);
    await api.undoChange(treeId, approved?.id ?? "");
    const birthplace = await ofKind("birthplace");
    const births = detail.facts.filter((fact) => fact.kind === "birth");
    await api.resolveBirthplaceConflict(treeId, birthplace.key, birthplace.revision, {
      preferredFactId: births[0].id,
      alternatives: births.slice(1).map((fact) => ({ factId: fact.id, relation: "unresolved_conflict" as const })),
    });
    const walkers = [lone.id, rose.id];
    await api.markDisconnectedGroupIntentional(treeId, walkers);
    expect(await api.listIntentionalDisconnectedGroups(treeId)).toHaveLength(1);
    await api.reopenDisconnectedGroup(treeId, walkers);
    const again = (await issues()).find((issue) => issue.key === duplicate.key) ?? duplicate;
    await api.applyIssueResolution(treeId, again.key, again.revision, {
      operation: "merge_people",
      survivorId: john.id,
      duplicateId: twin.id,
      mergePlan: {
        primaryName: "John Smith",
        decisions: { name: "left", birth: "left", death: "left", relationships: "both", sources: "both", notes: "both" },
      },
    });

    // Places.
    await api.getPlaceResolutionSummary(treeId);
    const queue = await api.listPlaceReviewItems(treeId);
    await api.listPlaceReviewItems(treeId, { includeSkipped: true, reason: "multiple_matches" });
    const item = queue[0];
    const hits = await api.searchGazetteer("Bost");
    await api.savePlaceResolution(treeId, {
      factId: item.factId,
      status: "approved",
      gazetteerId: hits[0]?.id ?? null,
      label: "Boston, Massachusetts, United States",
      locality: "Boston",
      county: "Suffolk",
      region: "Massachusetts",
      country: "United States",
      countryCode: "US",
      latitude: 42.36,
      longitude: -71.06,
      source: "manual",
      confidence: "high",
      rationale: "",
    });
    await api.getPlaceMap(treeId);
    await api.getPlaceMap(treeId, { eventKinds: ["birth"], yearStart: 1800, yearEnd: null });
    await api.revertPlaceResolution(treeId, item.factId);
    if (hits[0]) await api.savePlaceOverride(treeId, item.rawPlace, hits[0].id);
    await api.clearPlaceOverride(treeId, item.rawPlace);
    const proposed = await api.findLikelyPlacesWithAi({
      rawPlace: item.rawPlace,
      eventType: item.eventType,
      eventYear: 1850,
      geographicContext: "",
      familyContext: item.familyContext,
      model: "fake-model",
    });
    expect(proposed.map((place) => place.source)).toEqual(["ai"]);

    // Research.
    const found = await api.researchSearch(treeId, {
      name: "John Smith",
      birthYear: 1850,
      deathYear: null,
      place: "Boston",
      relatives: null,
      livingLeads: false,
      sources: ["wikitree", "wikidata"],
      europeanaKey: null,
    });
    expect(found.results.length).toBeGreaterThan(0);
    await api.promoteCandidate(treeId, found.results[0]);
    await refusedByCommand(api.openExternal("https://example.invalid/"), "openExternal");

    // Deleting, backing up and restoring.
    expect(await api.previewPeopleDeletion(treeId, [lone.id])).toHaveLength(1);
    await api.deletePeople(treeId, [lone.id]);
    const backup = path.join(folder, "smith.brevanty.zip");
    await api.backupTree(treeId, backup);
    const restored = await api.restoreTree(backup);
    await api.deleteTree(restored);

    expect(faults).toEqual([]);
    expect(Object.keys(api).filter((method) => !exercised.has(method))).toEqual([]);
  });
});

describe("shapeFaults", () => {
  const fact = { id: "f", personId: "p", kind: "birth", dateText: "", place: "", detail: "", provenance: "", sourceId: null };
  it.each([
    ["a renamed member", { ...fact, sourceID: null, sourceId: undefined }, ["x.sourceID: not a member of Fact", "x.sourceId: missing from Fact"]],
    ["a missing member", { ...fact, detail: undefined }, ["x.detail: missing from Fact"]],
    ["a wrong type", { ...fact, sourceId: 3 }, ["x.sourceId: expected string, got 3"]],
  ])("finds %s", (_, value, expected) => {
    expect(shapeFaults({ record: "Fact" }, JSON.parse(JSON.stringify(value)), "x")).toEqual(expected);
  });

  it("reads words, optional members and nested lists", () => {
    const tree = { id: "t", name: "T", createdAt: "", peopleCount: 1 };
    expect(shapeFaults({ array: { record: "TreeSummary" } }, [tree, { ...tree, openError: "damaged" }])).toEqual([]);
    expect(shapeFaults({ words: ["a", "b"] }, "c", "w")).toEqual(['w: expected one of a, b, got "c"']);
    expect(recordShapes.TreeSummary.find((field) => field.key === "openError")?.optional).toBe(true);
  });
});
