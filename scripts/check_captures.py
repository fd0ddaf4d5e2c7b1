#!/usr/bin/env python3
"""Fails on a callback that refers into a frame (`[&]`, `[&x]`, `[p = &x]`, `[r = std::ref(x)]`, a copy of a pointer that
the body set to the address of a local or a parameter, a bare `this`) and is handed to work that goes on by itself, so
that it could be called once the frame or the object is gone.

In a coroutine, such a lambda may only be called at once (an algorithm, a local helper), be handed to what the frame
awaits in the same statement (that ends with the frame), or lapse with the frame (`{frame, [&] { ... }}`, from
`co_await ThisFrame()`). A lambda that captures no more than `this` may also go with its owner: `{this, [this] { ... }}`.
Elsewhere, a lambda with references may not go to an event, a timer, a queue or a worker."""
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

# Calls that run a callback before they return.
AT_ONCE = re.compile(
    r"(?:std::|ranges::|views::)?(?:any_of|all_of|none_of|find_if|find_if_not|count_if|erase_if|remove_if|sort|"
    r"stable_sort|partition|transform|for_each|max_element|min_element|minmax_element|lower_bound|upper_bound|"
    r"equal_range|copy_if|accumulate|adjacent_find|is_sorted|unique|filter|ForEach|Guarded|Walk|Visit|visit|"
    r"TakeRandom|Sort|SortBy|Find|FindIf|Count|Each|erase|Retry|With|WithLock|ForEachTask|VisitTree|Guard|ParallelFor)$")
# Work that goes on by itself wherever it is handed a callback.
GOES_ON = re.compile(r"(?:\.|->)(?:Post|Schedule)$|(?:^|::)(?:CallAfter|CallRepeating|OnWorker|RunOnWorker|Run|Post|TweenProgress|UploadDocument)$")
# The introducer of a lambda: after an opening bracket, a comma, an assignment or `return`.
LAMBDA = re.compile(r"(?:(?<=[(,={?:])|(?<=return)|(?<=^))\s*\[([^\[\]]*)\]\s*(?=[({]|mutable|->)", re.M)
SOURCE_NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def blank(match):
    return re.sub(r"[^\n]", " ", match.group(0))


def refers_into_frame(captures):
    """The names that the lambda holds by reference (`*` for all), and whether it holds `this`."""
    items = [item.strip() for item in captures.split(",") if item.strip()]
    referred = set()
    for item in items:
        if item == "&":
            referred.add("*")
        elif item.startswith("&"):
            referred.add(item[1:].strip())
        elif re.search(r"=\s*(?:&|std::c?ref\s*\(|std::addressof\s*\()", item):
            referred.add("*")
    return referred, "this" in items


def pointers_into_frame(captures, header, body):
    """The names that the lambda copies and that the body before it set to the address of a local or a parameter."""
    names = set()
    for item in captures.split(","):
        name = item.strip()
        if not re.fullmatch(r"[A-Za-z]\w*", name) or name == "this":
            continue
        taken = list(re.finditer(
            r"[\s*]" + name + r"\s*(?:=|\{|\()\s*(?:&|std::addressof\s*\()\s*([A-Za-z]\w*)\s*[;,)}]", body))
        # A reference's address is that of what it is bound to, somewhere else.
        if taken and not re.search(r"[\w>]\s*&\s*" + taken[-1].group(1) + r"\s*[=,);{]", header + body):
            names.add(name)
    return names


def matching_close(text, start):
    """The index after the bracket that closes the one at `start`."""
    pairs = {"(": ")", "{": "}", "[": "]"}
    stack = []
    for index in range(start, len(text)):
        char = text[index]
        if char in pairs:
            stack.append(pairs[char])
        elif char in ")}]":
            if not stack or stack.pop() != char:
                return None
            if not stack:
                return index + 1
    return None


def function_bodies(text):
    """The bodies of functions, as (start, end): blocks that are no namespace, class or initializer list."""
    bodies = []
    depth_kinds = []
    index = 0
    while index < len(text):
        char = text[index]
        if char == "{":
            head = text[max(0, index - 300):index]
            head = head[max(head.rfind(";"), head.rfind("}"), head.rfind("{")) + 1:]
            inside_function = any(kind == "function" for kind in depth_kinds)
            if inside_function:
                kind = "block"
            elif re.search(r"\b(namespace|class|struct|union|enum)\b[^()]*$", head) or re.search(r'extern\s*$', head):
                kind = "scope"
            elif re.search(r"\)\s*(const|noexcept|override|final|mutable|->[^{]*|\s)*$", head) or re.search(
                    r"\)\s*:\s*[\s\S]*$", head):
                kind = "function"
                bodies.append([index, None])
            else:
                kind = "block"
            depth_kinds.append(kind)
        elif char == "}" and depth_kinds:
            kind = depth_kinds.pop()
            if kind == "function":
                bodies[-1][1] = index
        index += 1
    return [(start, end) for start, end in bodies if end is not None]


def statement_start(text, body_start, position):
    """Where the statement that holds `position` begins, within a function body. A braced list among the arguments
    before it (`Call(a, {}, [&] { ... })`) is passed over, and one that holds it is one of its brackets."""
    depth = 0
    index = position - 1
    while index > body_start:
        char = text[index]
        if char in ")]":
            depth += 1
        elif char in "([":
            depth -= 1
        elif char == "}" and re.match(r"\s*[,)]", text[index + 1:]):
            index = _opening_brace(text, body_start, index)
        elif char == "{" and re.search(r"[(,=]\s*$", text[max(body_start, index - 200):index]):
            depth -= 1  # a braced list that holds it, such as `{this, [&] { ... }}`
        elif depth <= 0 and char in ";{}":
            return index + 1
        index -= 1
    return body_start + 1


def _opening_brace(text, body_start, close):
    """The index of the brace that opens the one that closes at `close`."""
    depth = 0
    for index in range(close, body_start, -1):
        if text[index] == "}":
            depth += 1
        elif text[index] == "{":
            depth -= 1
            if depth == 0:
                return index
    return body_start + 1


def enclosing_call(text, start, position):
    """The name of the call whose arguments hold `position`, and the text between its bracket and `position`."""
    depth = 0
    for index in range(position - 1, start - 1, -1):
        char = text[index]
        if char in ")]}":
            depth += 1
        elif char in "([{":
            if depth == 0:
                name = re.search(r"((?:[\w:]+(?:<[^<>()]*>)?\s*(?:\.|->)\s*)*[\w:]+(?:<[^<>()]*>)?)\s*$", text[start:index])
                return (name.group(1).replace(" ", "") if name else ""), char, text[index + 1:position]
            depth -= 1
    return "", "", ""


def awaited_here(text, start, position):
    """Whether a `co_await` of this statement has the lambda among the operands that it waits for."""
    for found in re.finditer(r"\bco_await\b", text[start:position]):
        depth = 0
        for char in text[start + found.end():position]:
            if char in "([{":
                depth += 1
            elif char in ")]}":
                depth -= 1
                if depth < 0:
                    break
        else:
            if depth > 0:
                return True
    return False


def top_level(text):
    """The arguments in a text, split at its commas outside brackets."""
    parts, depth, current = [], 0, ""
    for char in text:
        if char in "([{<":
            depth += 1
        elif char in ")]}>":
            depth -= 1
        if char == "," and depth == 0:
            parts.append(current)
            current = ""
        else:
            current += char
    return parts + [current]


def innermost_lambda(lambdas, position):
    """The body of the innermost lambda that holds `position`, if any."""
    inner = None
    for start, end in lambdas:
        if start < position < end and (inner is None or start > inner[0]):
            inner = (start, end)
    return inner


def faults_in(source, text):
    faults = []
    line_of = lambda position: text.count("\n", 0, position) + 1
    for body_start, body_end in function_bodies(text):
        found = list(LAMBDA.finditer(text, body_start + 1, body_end))
        lambdas = []
        for lambda_match in found:
            brace = text.find("{", lambda_match.end())
            close = matching_close(text, brace) if brace >= 0 else None
            lambdas.append((brace, close or brace))
        for lambda_match in found:
            referred, takes_this = refers_into_frame(lambda_match.group(1))
            position = lambda_match.start(1) - 1
            context = innermost_lambda(lambdas, position) or (body_start, body_end)
            header = text[max(0, body_start - 600):body_start]
            referred |= pointers_into_frame(lambda_match.group(1), header, text[context[0]:position])
            if not (referred or takes_this):
                continue
            is_coroutine = re.search(r"\bco_(await|return|yield)\b", text[context[0]:context[1]]) is not None
            if context != (body_start, body_end):
                inner = [(s, e) for s, e in lambdas if context[0] < s and e < context[1]]
                body = text[context[0]:context[1]]
                is_coroutine = any(re.search(r"\bco_(await|return|yield)\b", part) for part in
                                   re.split(r"\x00", _without(text, context, inner)))
            start = statement_start(text, context[0], position)
            name, bracket, before = enclosing_call(text, start, position)
            arguments = top_level(before)
            owner = arguments[0].strip().lstrip("&*") if len(arguments) > 1 else ""
            last = re.split(r"\.|->|::", name)[-1]
            if bracket == "" or re.match(r"\s*(?:const\s+)?auto&?\s+\w+\s*=\s*$", text[start:position]):
                continue  # a local helper, called in place
            if AT_ONCE.match(last) or owner == "frame":
                continue
            if owner and referred <= {owner}:
                referred = set()  # what it refers to is its owner, with which it lapses
                if owner == "this":
                    takes_this = False
            if not (referred or takes_this):
                continue
            # A name that is itself a reference refers to what it is bound to, not into the frame.
            referred = {name for name in referred if name == "*" or not re.search(
                r"&\s*" + re.escape(name) + r"\s*[=,);:{]", header + text[context[0]:position])}
            if not (referred or takes_this):
                continue
            is_event = last == "Add" and len(arguments) <= 2 and bracket != "{"
            callee = name
            if bracket == "{" and not name:
                # An `Action` with its owner, `{this, [&] { ... }}`: what matters is the call that it is handed to.
                callee, outer_bracket, outer_before = enclosing_call(text, start, position - len(before) - 1)
                outer_arguments = top_level(outer_before)
                is_event = (outer_bracket == "(" and re.split(r"\.|->|::", callee)[-1] == "Add" and
                            len(outer_arguments) <= 1)
            goes_on = is_event or GOES_ON.search(callee) is not None
            unowned_this = takes_this and not owner and (is_event or last in ("OnWorker", "RunOnWorker"))
            if referred and is_coroutine:
                if awaited_here(text, start, position) and last not in ("OnWorker", "RunOnWorker"):
                    continue
            elif not ((referred and goes_on) or unowned_this):
                continue
            why = "refers into a frame" if referred else "takes `this` without an owner"
            faults.append(f"{source}:{line_of(position)}: a callback that {why} goes to work that outlives it")
    return faults


def _without(text, context, inner):
    """The text of a body without the bodies of the lambdas inside it."""
    parts, cursor = [], context[0]
    for start, end in sorted(inner):
        if start < cursor:
            continue
        parts.append(text[cursor:start])
        cursor = end
    parts.append(text[cursor:context[1]])
    return "\x00".join(parts)


def main():
    faults = []
    for path in sorted([*ROOT.glob("src/**/*.cpp"), *ROOT.glob("src/**/*.h"), *ROOT.glob("server/**/*.cpp")]):
        source = path.relative_to(ROOT).as_posix()
        if "/tests/" in source:
            continue
        text = SOURCE_NOISE.sub(blank, path.read_text())
        faults += faults_in(source, text)
    return "\n".join(faults) or 0


if __name__ == "__main__":
    sys.exit(main())
