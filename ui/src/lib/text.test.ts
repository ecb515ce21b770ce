import { describe, expect, it } from "vitest";
import { decodeEntities, factLabel } from "./text";

describe("factLabel", () => {
  it.each([
    [["birth", "1850", "Boston"], "Birth · 1850 · in Boston"],
    [["burial", "", ""], "Burial"],
    [["naturalization", "", "New York"], "Naturalization · in New York"],
    [["death", "ABT 1900", ""], "Death · ABT 1900"],
    [["", "1850", ""], "1850"],
    [["élection", "", ""], "Élection"],
  ] as const)("%j gives %j", ([kind, date, place], label) => {
    expect(factLabel(kind, date, place)).toBe(label);
  });
});

describe("decodeEntities", () => {
  it.each([
    ["&#x41;&#65;&AMP;&bogus;&#xD800;", "AA&&bogus;&#xD800;"],
    ["Tom &amp; Ann &lt;b&gt;", "Tom & Ann <b>"],
    ["&quot;x&quot; &apos;y&apos;", "\"x\" 'y'"],
    ["a&nbsp;b", "a\u00a0b"],
    ["&copy;&reg;&trade;&ndash;&mdash;&hellip;", "©®™–—…"],
    ["&lsquo;&rsquo;&ldquo;&rdquo;&laquo;&raquo;", "‘’“”«»"],
    ["&cent;&pound;&euro;&yen;&deg;&plusmn;", "¢£€¥°±"],
    ["&Eacute;", "&Eacute;"],
    ["&#1114111;", String.fromCodePoint(0x10ffff)],
    ["&#1114112;", "&#1114112;"],
    ["&#x10FFFF;", String.fromCodePoint(0x10ffff)],
    ["&#x110000;", "&#x110000;"],
    ["&#55295;&#57344;", "\ud7ff\ue000"],
    ["&#55296;&#57343;", "&#55296;&#57343;"],
    ["&#0;", "\u0000"],
    ["&#99999999999999999999;", "&#99999999999999999999;"],
    ["&amp", "&amp"],
    ["& amp;", "& amp;"],
    ["&#x;", "&#x;"],
    ["&amp;lt;", "&lt;"],
    ["<script>&lt;/script&gt;", "<script></script>"],
  ])("%j gives %j", (text, decoded) => {
    expect(decodeEntities(text)).toBe(decoded);
  });
});
