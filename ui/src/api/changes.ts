import type { ChangeEntry, ChangeSubject } from "./types";

// Older change entries were logged without subjects; their summaries still name the people.
// `.` never matches a line break, so a summary with one matches no pattern.
const PERSON_SUMMARY = /^(?:(?:Added|Edited) person|Set home person): (.+)$/;
const MEDIA_SUMMARY = /^Attached media: .+ to (.+)$/;
const RELATIONSHIP_SUMMARY = /^(?:Added|Removed) relationship: (.+)$/;

function personSubject(label: string): ChangeSubject {
  return { kind: "person", id: null, label };
}

export function inferChangeSubjects(summary: string): ChangeSubject[] {
  const person = PERSON_SUMMARY.exec(summary);
  if (person) return [personSubject(person[1])];
  const media = MEDIA_SUMMARY.exec(summary);
  if (media) return [personSubject(media[1])];
  const relationship = RELATIONSHIP_SUMMARY.exec(summary);
  if (relationship) {
    const pieces = relationship[1].split(" \u2014 ");
    const first = pieces[0];
    const third = pieces[2];
    if (first && third) return [personSubject(first), personSubject(third)];
  }
  return [];
}

export function withInferredSubjects(entries: ChangeEntry[]): ChangeEntry[] {
  return entries.map((entry) => ({
    ...entry,
    subjects:
      entry.subjects && entry.subjects.length > 0 ? entry.subjects : inferChangeSubjects(entry.summary),
  }));
}
