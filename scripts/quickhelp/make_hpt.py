#!/usr/bin/env python3
"""Builds the quick-help files data/Help/<language>.HPT from the topic tables beside this script.

english.txt gives the tree: one topic a line, "<name><TAB><text>", nested topics indented by
two blanks under their parent. The other tables give the same names (same nesting) with the
translated text; a topic missing from a table, or one the English table lacks, stops the build,
so the five files always hold the same topics in the same slots.
Run: scripts/quickhelp/make_hpt.py   (writes data/Help/*.HPT)
"""
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE.parent.parent / "data" / "Help"
LANGUAGES = ["english", "German", "Russian", "chinese", "Tchinese"]


def read_table(path):
    """[(depth, name, text)] in file order."""
    rows = []
    for no, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        indent = len(line) - len(line.lstrip(" "))
        if indent % 2:
            sys.exit(f"{path.name}:{no}: odd indentation")
        name, sep, text = line.strip().partition("\t")
        if not sep or not text.strip():
            sys.exit(f"{path.name}:{no}: a topic needs a name, a tab and a text")
        if '"' in text or '"' in name:
            sys.exit(f"{path.name}:{no}: double quotes end a field of the help file")
        rows.append((indent // 2, name, text.strip()))
    return rows


def keyed(rows, source):
    """{path: text}, path = the names from the top level down joined by '/'."""
    out, stack = {}, []
    for depth, name, text in rows:
        if depth > len(stack):
            sys.exit(f"{source}: {name} is indented below no topic")
        stack[depth:] = [name]
        key = "/".join(stack)
        if key in out:
            sys.exit(f"{source}: {key} appears twice")
        out[key] = text
    return out


def build(rows):
    """Topics with their links, in table order."""
    nodes = []  # dicts: name, path, parent
    stack = []
    for depth, name, _ in rows:
        stack[depth:] = [len(nodes)]
        parent = stack[depth - 1] if depth else -1
        nodes.append({"name": name, "parent": parent, "prev": -1, "next": -1, "first": -1, "last": -1})
    last_top = -1
    for i, n in enumerate(nodes):
        if n["parent"] < 0:
            prev = last_top
            last_top = i
        else:
            p = nodes[n["parent"]]
            prev = p["last"]
            if p["first"] < 0:
                p["first"] = i
            p["last"] = i
        if prev >= 0:
            nodes[prev]["next"] = i
            n["prev"] = prev
    return nodes


def main():
    english = read_table(HERE / "english.txt")
    paths = list(keyed(english, "english.txt"))
    nodes = build(english)
    for lang in LANGUAGES:
        texts = keyed(read_table(HERE / f"{lang}.txt"), f"{lang}.txt")
        missing = [p for p in paths if p not in texts]
        extra = [p for p in texts if p not in paths]
        if missing or extra:
            sys.exit(f"{lang}.txt: missing {missing[:5]} extra {extra[:5]}")
        lines = [f"{len(nodes)},{len(nodes)}"]
        for i, (n, p) in enumerate(zip(nodes, paths)):
            # The main window's topic is slot 0; its name is never looked up.
            parent = -1 if n["parent"] < 0 else n["parent"]
            lines.append(f'{i},"{n["name"]}","{texts[p]}",{n["prev"]},{n["next"]},{parent},{n["first"]},{n["last"]}')
        (OUT / f"{lang}.HPT").write_text("\n".join(lines) + "\n", encoding="utf-8", newline="")
        print(f"{lang}.HPT: {len(nodes)} topics")


if __name__ == "__main__":
    main()
