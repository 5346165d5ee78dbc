#!/usr/bin/env python3
"""How the match code is shaped, in a few numbers to compare before and after a change.

    scripts/code-shape.py [--top N] [--detail] [ROOT]

Prints:
  - bool fields of the match components (data members of classes in game/ball,
    game/match and game/players headers), per file;
  - delayed calls by name: registered names, schedule sites, cancel sites;
  - find-by-name calls (Node::Find, FindChild, FindWithTag, FindAll, FindNode), per area;
  - the longest functions and the most complex ones (cyclomatic complexity: 1 + each
    if, for, while, case, catch, &&, || and ?:), over engine/, game/, app/ and tools/.

Standard library only; it reads the sources as text (comments and strings removed), so
the counts are a close estimate, not a compiler's view. Run it from anywhere.
"""
import argparse
import os
import re
import sys
from collections import defaultdict

MATCH_FOLDERS = ("game/ball", "game/match", "game/players")
CODE_FOLDERS = ("engine", "game", "app", "tools")
# Where find-by-name calls are counted, and which of them present the match (views and the
# scene builders that hand views their objects, the run modes that show or drive a match).
# The run modes are told by their file names, wherever they live, so a move keeps their count.
RUN_MODE_FILES = ("HeadlessMatch", "WindowedMatch", "TapePlayer")
FIND_AREAS = [
    ("views", ("game/content", "game/scenes", "game/frontend", "game/services", "app")),
    ("run modes", ("game/run",)),
    ("match rules", MATCH_FOLDERS),
    ("bot", ("game/bot",)),
    ("tools", ("tools",)),
]


def find_area(rel):
    if os.path.basename(rel).startswith(RUN_MODE_FILES):
        return "run modes"
    return next((a for a, folders in FIND_AREAS if rel.startswith(folders)), None)
FIND_CALL = re.compile(r"\b(?:Node::Find|Node::FindWithTag|Node::FindAll|FindChild|FindNode|FindAllNodes)\s*\(")


def strip_code(text):
    """The text with comments, string and character literals blanked (newlines kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""' + re.sub(r"[^\n]", " ", text[i + 2:j]))
            i = j
        elif c in "\"'":
            # A digit separator (1'000) is not a character literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + " " * max(0, j - i - 2) + c)
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def strings_kept_strip(text):
    """Comments removed, strings kept (for the delayed-call names)."""
    text = re.sub(r"/\*.*?\*/", lambda m: re.sub(r"[^\n]", " ", m.group(0)), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def files_under(root, folders, exts):
    for folder in folders:
        base = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames[:] = sorted(d for d in dirnames if d != "build")
            for f in sorted(filenames):
                if f.endswith(exts):
                    yield os.path.relpath(os.path.join(dirpath, f), root)


# ---------------------------------------------------------------- scopes and functions

CONTROL = {"if", "for", "while", "switch", "catch", "do", "else", "return", "sizeof", "decltype", "alignof"}
DECL_QUALIFIERS = re.compile(r"\b(?:const|override|final|noexcept|volatile|mutable|constexpr|try)\b|->[^{]*|&&?|\s")


def last_top_level_parens(s):
    """Start and end of the last parenthesised group at depth 0 in s, or None."""
    depth, end = 0, None
    for k in range(len(s) - 1, -1, -1):
        if s[k] == ")":
            if depth == 0:
                end = k
            depth += 1
        elif s[k] == "(":
            depth -= 1
            if depth == 0 and end is not None:
                return k, end
    return None


def first_top_level_parens(s):
    depth, start = 0, None
    for k, ch in enumerate(s):
        if ch in "(<[" and not (ch == "<" and s[k:k + 2] == "<<"):
            if ch == "(" and depth == 0:
                start = k
            if ch == "(":
                depth += 1
        elif ch == ")":
            depth -= 1
            if depth == 0 and start is not None:
                return start, k
    return None


def classify_open(stmt):
    """What a '{' opens, from the text of its statement: ('namespace'|'class'|'enum'|'func'|'other', name)."""
    s = " ".join(stmt.split())
    if re.search(r"\bnamespace\b", s) and "(" not in s:
        return "namespace", ""
    if re.match(r"^(?:extern\s*\"[^\"]*\"\s*)$", s) or s.startswith('extern ""'):
        return "namespace", ""
    m = re.search(r"\b(?:class|struct|union)\s+(?:\w+\s+)*?(\w+)\s*(?:final\s*)?(?::[^(){}]*)?$", s)
    if m and "(" not in s.split("=")[0]:
        return "class", m.group(1)
    if re.search(r"\benum\b", s) and "(" not in s:
        return "enum", ""
    if re.match(r"^(?:template\s*<.*>\s*)?(?:struct|class|union)\s*$", s):
        return "class", ""
    p = first_top_level_parens(s)
    if p is None:
        return "other", ""
    head = s[:p[0]].rstrip()
    m = re.search(r"((?:~?[A-Za-z_]\w*\s*::\s*)*(?:operator\s*[^\s(]+|~?[A-Za-z_]\w*))\s*(?:<[^()]*>)?$", head)
    if not m:
        return "other", ""
    name = re.sub(r"\s+", "", m.group(1))
    if name.split("::")[-1] in CONTROL or "=" in head and "operator" not in head:
        return "other", ""
    if "[" in head and "]" in head and head.endswith("]"):
        return "other", ""  # a lambda
    return "func", name


class Scope:
    def __init__(self, kind, name, line):
        self.kind, self.name, self.line = kind, name, line
        self.cc = 1
        self.text = []


def scan(text):
    """Functions (name, first line, lines, complexity) and class-level statements of a stripped source."""
    functions, members = [], []
    stack = []  # Scopes
    stmt = []
    stmt_line = 1
    line = 1
    init_list = False  # inside a constructor's initialiser list, before its body
    init_depth = 0
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        func = next((s for s in reversed(stack) if s.kind == "func"), None)
        if c == "\n":
            line += 1
        if func is not None and c not in "{}":
            func.text.append(c)
        if c == "#" and (not stmt or not "".join(stmt).strip()):
            j = i
            while True:  # a preprocessor line, with its continuations
                k = text.find("\n", j)
                if k < 0:
                    k = n
                    break
                if text[k - 1] != "\\":
                    break
                j = k + 1
            line += text.count("\n", i, k)
            i = k
            continue
        if c == "{":
            if init_list:
                # A brace right after ')' or '}' (or the list's own end) is the body.
                prev = "".join(stmt).rstrip()
                if init_depth == 0 and (prev.endswith(")") or prev.endswith("}")):
                    init_list = False
                    kind, name = "func", pending_name
                else:
                    init_depth += 1
                    stmt.append(c)
                    i += 1
                    continue
            else:
                top = stack[-1].kind if stack else "namespace"
                if top in ("namespace", "class"):
                    st = "".join(stmt)
                    kind, name = classify_open(st)
                    if kind == "func":
                        p = last_top_level_parens(" ".join(st.split()))
                        flat = " ".join(st.split())
                        after = flat[p[1] + 1:] if p else ""
                        if re.search(r"(?<!:):(?!:)", after):
                            # A constructor's initialiser list: wait for the real body.
                            init_list, init_depth, pending_name = True, 1, name
                            stmt.append(c)
                            i += 1
                            continue
                else:
                    kind, name = "other", ""
            s = Scope(kind, name, stmt_line if kind == "func" else line)
            if kind == "func":
                s.line = stmt_line
            stack.append(s)
            stmt = []
            stmt_line = line
        elif c == "}":
            if init_list:
                init_depth -= 1
                stmt.append(c)
                i += 1
                continue
            if stack:
                s = stack.pop()
                if s.kind == "func":
                    body = "".join(s.text)
                    if not any(o.kind == "func" for o in stack):
                        cc = 1 + len(re.findall(r"\b(?:if|for|while|case|catch)\b|&&|\|\||\?", body))
                        qual = [o.name for o in stack if o.kind == "class" and o.name]
                        name = s.name if "::" in s.name or not qual else "::".join(qual + [s.name])
                        functions.append((name, s.line, line - s.line + 1, cc))
                    else:
                        func_outer = next(o for o in reversed(stack) if o.kind == "func")
                        func_outer.text.append(" " + "".join(s.text) + " ")
            stmt = []
            stmt_line = line
        elif c == ";":
            if init_list:
                init_list = False  # a declaration after all
            if stack and stack[-1].kind == "class":
                members.append(("".join(stmt), line))
            stmt = []
            stmt_line = line
        else:
            if not stmt or not "".join(stmt[-1:]).strip() and not c.strip():
                pass
            if not "".join(stmt).strip() and c.strip():
                stmt_line = line
            stmt.append(c)
            if c == ":" and stack and stack[-1].kind == "class":
                st = "".join(stmt).strip()
                if st in ("public:", "private:", "protected:"):
                    stmt = []
        i += 1
    return functions, members


def bool_fields(members):
    """Names of bool data members among class-level statements."""
    names = []
    for stmt, line in members:
        s = " ".join(stmt.split())
        s = re.sub(r"^(?:public|private|protected)\s*:\s*", "", s)
        m = re.match(r"^(?:(?:inline|mutable|static|constexpr|const)\s+)*bool\s+(.*)$", s)
        if not m or "static" in s.split("bool")[0]:
            continue
        rest = m.group(1)
        depth, parts, cur = 0, [], []
        for ch in rest:
            if ch in "({[<":
                depth += 1
            elif ch in ")}]>":
                depth -= 1
            if ch == "," and depth == 0:
                parts.append("".join(cur))
                cur = []
            else:
                cur.append(ch)
        parts.append("".join(cur))
        for p in parts:
            nm = re.match(r"\s*([A-Za-z_]\w*)\s*(?:=|\{|\[|$)", p)
            if nm and "(" not in p.split("=")[0]:
                names.append((nm.group(1), line))
    return names


# ---------------------------------------------------------------- report

def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("root", nargs="?", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    ap.add_argument("--top", type=int, default=10, help="how many of the longest and most complex functions")
    ap.add_argument("--detail", action="store_true", help="list every bool field, delayed call and find site")
    ap.add_argument("--function", action="append", default=[], help="also print this function's figures (repeatable)")
    args = ap.parse_args()
    root = os.path.abspath(args.root)
    if not os.path.isdir(os.path.join(root, "game")):
        sys.exit(f"{root}: not the game's source tree")

    sources = {}
    for rel in files_under(root, CODE_FOLDERS, (".h", ".cpp")):
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            sources[rel] = f.read()
    stripped_of = {rel: strip_code(text) for rel, text in sources.items()}
    scanned = {rel: scan(stripped_of[rel]) for rel in sources}

    def code_lines(rel, first, count):
        """Lines holding code (not blank, not only a comment) among count lines from first."""
        lines = stripped_of[rel].split("\n")[first - 1:first - 1 + count]
        return sum(1 for t in lines if t.strip())

    # Booleans of match state.
    print("bool fields of the match components (" + ", ".join(MATCH_FOLDERS) + ")")
    total = 0
    for rel in sorted(sources):
        if not rel.endswith(".h") or not rel.startswith(MATCH_FOLDERS):
            continue
        names = bool_fields(scanned[rel][1])
        if not names:
            continue
        total += len(names)
        print(f"  {len(names):4d}  {rel}")
        if args.detail:
            for nm, ln in names:
                print(f"          {rel}:{ln} {nm}")
    print(f"  {total:4d}  in all")

    # Delayed calls by name.
    reg, later, cancel_named, cancel_all, pending = set(), [], [], [], []
    for rel, text in sources.items():
        if not rel.startswith("game/"):
            continue
        t = strings_kept_strip(text)
        for m in re.finditer(r"\bCallable\(\s*\"(\w+)\"", t):
            reg.add(m.group(1))
        for m in re.finditer(r"\b(?:CallLater|Invoke)\(\s*\"(\w+)\"", t):
            later.append((rel, t.count("\n", 0, m.start()) + 1, m.group(1)))
        for m in re.finditer(r"\bCancelCalls\(\s*([^)]*)\)", t):
            site = (rel, t.count("\n", 0, m.start()) + 1, m.group(1).strip() or "(all)")
            (cancel_all if not m.group(1).strip() else cancel_named).append(site)
        for m in re.finditer(r"\bIsCallPending\(\s*([^)]*)\)", t):
            pending.append((rel, t.count("\n", 0, m.start()) + 1, m.group(1).strip()))
    print("\ndelayed calls by name (game/)")
    print(f"  {len(reg):4d}  names registered")
    print(f"  {len(later):4d}  sites that schedule one by name")
    print(f"  {len(cancel_named):4d}  sites that cancel by name")
    print(f"  {len(cancel_all):4d}  sites that cancel all of a component's calls")
    print(f"  {len(pending):4d}  sites that ask whether one is pending")
    if args.detail:
        for what, sites in (("schedule", later), ("cancel", cancel_named + cancel_all), ("pending", pending)):
            for rel, ln, nm in sorted(sites):
                print(f"          {what:8s} {rel}:{ln} {nm}")

    # Find-by-name calls.
    print("\nfind-by-name calls")
    area_count = defaultdict(int)
    sites = []
    for rel, text in sources.items():
        stripped = strip_code(text)
        for m in FIND_CALL.finditer(stripped):
            area = find_area(rel)
            if area is None:
                continue  # the engine's own definitions and uses
            area_count[area] += 1
            sites.append((area, rel, stripped.count("\n", 0, m.start()) + 1))
    for area, _ in FIND_AREAS:
        print(f"  {area_count[area]:4d}  {area}")
    print(f"  {sum(area_count.values()):4d}  in all (engine/ not counted)")
    if args.detail:
        for area, rel, ln in sorted(sites):
            print(f"          {area:12s} {rel}:{ln}")

    # Longest and most complex functions.
    funcs = [(rel, name, ln, lines, cc, code_lines(rel, ln, lines))
             for rel, (fs, _) in scanned.items() for name, ln, lines, cc in fs]
    print(f"\nlongest functions ({len(funcs)} functions in " + ", ".join(CODE_FOLDERS) + ")")
    header = "  lines  code   cc  function (lines: first to last brace; code: lines not blank nor comment)"
    row = "  {3:5d} {5:5d} {4:4d}  {1}  ({0}:{2})"
    print(header)
    for f in sorted(funcs, key=lambda f: (-f[3], f[0], f[2]))[:args.top]:
        print(row.format(*f))
    print("\nmost complex functions")
    print(header)
    for f in sorted(funcs, key=lambda f: (-f[4], f[0], f[2]))[:args.top]:
        print(row.format(*f))
    for wanted in args.function:
        hits = [f for f in funcs if f[1] == wanted or f[1].endswith("::" + wanted)]
        print(f"\n{wanted}: " + ("not found" if not hits else ""))
        for f in hits:
            print(row.format(*f))
    return 0


if __name__ == "__main__":
    sys.exit(main())
