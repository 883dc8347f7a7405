"""What the documents say of the programs, checked against the programs.

usage: documents.py [--translated FOLDER] dialogue SOURCE CRLF NAME=PATH...
           [-- LAUNCHER...]
       documents.py [--translated FOLDER] programs SOURCE NAME...

dialogue runs every example session that a document shows on the built
programs, with the answers that it shows, and compares the screen that
they make with the document's, line by line; every text of the dialogue
that a document quotes in a sentence must be one that a program writes,
and each in a table of a program's results one of its results, whole.
A quote is taken for a text of the dialogue when its first word, a
program's name aside, is letter for letter the first word of a text
that a program writes on the answers of SOURCE/NAME/answers, or that a
document shows it writing. NAME=PATH are the programs, in the order of
PROGRAMS; CRLF is 1 where they end their lines with CR LF, as on
Windows; LAUNCHER runs each, an emulator or wine.

programs checks what the documents count and list of the programs
against PROGRAMS, the NAMEs: each names every program, a line that
names several names them all, a number of programs is theirs, and each
manual's SEE ALSO names every other program.

FOLDER is where po4a wrote the translations of the documents, which are
read there as the English are in SOURCE, before the build fills them in.

Each stale place is one line, FILE:LINE: what is wrong; the status is
then 1. A place in a translated document is named where it is
translated, at the line of SOURCE/po/LANGUAGE.po that holds its text in
a message of the document's English, as SOURCE/po/po4a.cfg names it,
or, where no such message holds it, in FOLDER.
"""

import os
import re
import subprocess
import sys
import unicodedata

# The documents: a path from the source folder, {program} standing for
# each program's name and {translated} for --translated's folder, how the
# document is written, and its language. A document added here is read
# by every rule of its way of writing; "plain" is prose alone, read only
# for what it says of the programs.
DOCUMENTS = [
    ("README.md", "markdown", "en"),
    ("CONTRIBUTING.md", "markdown", "en"),
    ("{program}/{program}.1", "mdoc", "en"),
    ("packaging/linux/README.txt", "text", "en"),
    ("packaging/windows/README.txt", "text", "en"),
    ("debian/control", "plain", "en"),
    ("CMakeLists.txt", "plain", "en"),
    ("{translated}/man/pt/{program}.1", "mdoc", "pt"),
    ("{translated}/windows/pt/README.txt", "text", "pt"),
]
# Where a document in --translated's folder is translated into its
# language, as po/po4a.cfg's po4a_paths names it; and po4a's
# configuration, whose lines name each such document's English.
TRANSLATION = "po/{language}.po"
PO4A_CONFIG = "po/po4a.cfg"

# How each language counts the programs: its number words, and the words
# that a count of programs may stand before, with at most four words,
# none of STOP_WORDS, between them.
NUMBERS = {
    "en": (["one", "two", "three", "four", "five", "six", "seven", "eight",
            "nine", "ten", "eleven", "twelve"], r"programs|`?\.exe\b"),
    "pt": (["um|uma", "dois|duas", "tr\u00eas", "quatro", "cinco", "seis",
            "sete", "oito", "nove", "dez", "onze", "doze"],
           r"programas|`?\.exe\b"),
}
# A manual's SEE ALSO, as each language names it.
SEE_ALSO = {"en": "SEE ALSO", "pt": "VEJA TAMB\u00c9M"}
STOP_WORDS = {"of", "to", "or", "and", "in", "de", "do", "da", "dos", "das",
              "ou", "e", "em"}

# What a terminal shows of a run: the bell rings and shows nothing.
UNSHOWN = "\a"


# The docstring's usage, its paragraph that begins with it.
USAGE = __doc__[__doc__.index("usage:"):].split("\n\n")[0]


class Document:
    """A document's lines, as text, and what it is of; translation, for a
    document that po4a wrote, is the PO file of its translations and
    master its English, both from the source folder."""

    def __init__(self, source, path, kind, language, program=None,
                 translation=None, master=None):
        self.path, self.kind, self.language = path, kind, language
        self.program, self.translation = program, translation
        self.lines = read_lines(source, path)
        if translation:
            # A text that several documents show, a session or a result,
            # is in a message of each: only the messages of this
            # document's English give its lines.
            self.translated = [
                (number, text) for number, text, files in translated_lines(
                    translation, read_lines(source, translation))
                if master in files]

    def at(self, index):
        """Where the line of that index is to be changed."""
        if self.translation:
            line = translation_of(self.lines[index], self.translated)
            if line is not None:
                return f"{self.translation}:{line}"
        return f"{self.path}:{index + 1}"


def read_lines(source, path):
    try:
        with open(os.path.join(source, path), encoding="utf-8") as f:
            return f.read().split("\n")
    except (OSError, UnicodeError) as e:
        raise SystemExit(f"{path}: {e}")


PO_ESCAPES = {"n": "\n", "t": "\t", "\\": "\\", '"': '"'}


def po_string(text, where):
    """The characters that a PO file's quoted string stands for."""
    def character(match):
        if match.group(1) not in PO_ESCAPES:
            raise SystemExit(f"{where}: the escape \\{match.group(1)} is "
                             "not one that documents.py knows")
        return PO_ESCAPES[match.group(1)]
    return re.sub(r"\\(.)", character, text)


def translated_lines(path, lines):
    """The lines of a PO file's translations, [(line, text, files)]: each
    line number with the text of a msgstr's string there, without its
    line end, and the files that its message's #: references name. po4a
    writes a message on a line of its own for each line end that it
    holds, as the document's lines are."""
    translated, in_msgstr, files = [], False, set()
    for i, line in enumerate(lines):
        if not line.strip():
            files = set()
        elif line.startswith("#: "):
            files = files | {reference.rpartition(":")[0]
                             for reference in line[3:].split()}
        string = re.fullmatch(r'(msgstr(?:\[\d+\])? )?"((?:[^"\\]|\\.)*)"',
                              line)
        in_msgstr = bool(string and (string.group(1) or in_msgstr))
        if in_msgstr:
            text = po_string(string.group(2), f"{path}:{i + 1}")
            if text.strip():
                translated.append((i + 1, text.removesuffix("\n"), files))
    return translated


def translation_of(line, translated):
    """The line of the translations that gives a document's line, None
    where none does: one whose text is the line's, or the arguments of its
    macro, as po4a translates an mdoc macro's; else one whose text holds
    the line's, blanks aside, as po4a fills a paragraph to its width. A
    macro within a paragraph is held by a mark, E<.Dq Li x>, that the
    delimiter after it follows, where po4a writes the line .Dq Li x ,:
    a macro line's delimiters at its end are no part of the text
    looked for."""
    texts = {line.strip()}
    if line.startswith(".") and len(line.split(None, 1)) == 2:
        texts.add(line.split(None, 1)[1].strip())
    texts.discard("")
    for number, text in translated:
        if text.strip() in texts:
            return number
    words = line.split()
    while line.startswith(".") and len(words) > 1 and words[-1] in DELIMITERS:
        words.pop()
    words = " ".join(words)
    for number, text in translated:
        if words and words in " ".join(text.split()):
            return number
    return None


def masters(source, language):
    """What po4a translates into language, as the source folder's
    PO4A_CONFIG says: {path in the folder that po4a writes: the English
    document's path}."""
    found = {}
    for line in read_lines(source, PO4A_CONFIG):
        master = re.match(r"\[type: [^]]+\] +(\S+)", line)
        if master:
            for target in re.findall(r"(?<!\S)\$lang:(\S+)", line):
                found[target.replace("$lang", language)] = master.group(1)
    return found


def read_documents(source, rows, programs, translated):
    """The documents that rows name, in DOCUMENTS's form, each read: a
    path with {program} once for each program, and one with {translated}
    in the folder translated, which such a row stops at while it is
    None."""
    read = []
    for path, kind, language in rows:
        translation, english = None, {}
        if "{translated}" in path:
            if translated is None:
                raise SystemExit(f"{path}: no --translated folder to read "
                                 "it in")
            translation = TRANSLATION.format(language=language)
            english = masters(source, language)
        for program in programs if "{program}" in path else [None]:
            master = None
            if translation:
                # The path in translated, as po4a's configuration names
                # what it writes.
                written = path.format(program=program, translated="")
                written = written.removeprefix("/")
                if written not in english:
                    raise SystemExit(f"{PO4A_CONFIG} has no line that "
                                     f"writes {written}, a translated "
                                     "document that documents.py reads")
                master = english[written]
            read.append(Document(
                source, path.format(program=program, translated=translated),
                kind, language, program, translation, master))
    return read


def shown(text):
    """text as a message quotes it: controls as escapes."""
    return '"' + "".join(
        c if c.isprintable() else f"\\x{ord(c):02x}" for c in text) + '"'


def names(program):
    return re.compile(r"(?<![\w-])" + re.escape(program) + r"(?![\w-])")


# mdoc: the accents of groff's named glyphs, \('a for an a acute.
ACCENTS = {"'": "\u0301", "`": "\u0300", "^": "\u0302", "~": "\u0303",
           ":": "\u0308", ",": "\u0327"}
ESCAPES = {"e": "\\", " ": " ", "&": "", "-": "-", "(aq": "'", "(dq": '"'}


def unescape(text, where):
    """The characters that an mdoc line's escapes stand for."""
    def glyph(match):
        escape = match.group(1)
        if escape in ESCAPES:
            return ESCAPES[escape]
        if escape.startswith("[u"):
            return chr(int(escape[2:-1], 16))
        if len(escape) == 3 and escape[1] in ACCENTS:
            return unicodedata.normalize("NFC", escape[2] + ACCENTS[escape[1]])
        raise SystemExit(f"{where}: the escape \\{escape} is not one that "
                         "documents.py knows")
    return re.sub(r"\\(\(..|\[u[0-9A-Fa-f]{4}\]|.)", glyph, text)


MACROS = {"Li", "Em", "Ar", "Fl", "Xr", "Dq", "Ql", "Sq", "Qq", "Pq", "Cm",
          "Sy", "Nm", "Va", "Ev", "Pa", "No", "Ns", "Ta"}
DELIMITERS = set(".,;:?!()[]")


def arguments(line, where):
    """An mdoc macro line's words, as it prints them: no macro names, no
    lone delimiters, quotes undone."""
    words = []
    for quoted, word in re.findall(r'"((?:[^"]|"")*)"|(\S+)', line):
        if quoted or not word:
            words.append(unescape(quoted.replace('""', '"'), where))
        elif word not in MACROS and word not in DELIMITERS:
            words.append(unescape(word, where))
    return " ".join(words)


def spans(paragraph, pattern):
    """Each quote that pattern finds in a paragraph, [(index, line)],
    whose lines it may cross, with the index of the line it starts on."""
    text = " ".join(line.strip() for _, line in paragraph)
    starts = [index for index, line in paragraph
              for _ in range(len(line.strip()) + 1)]
    for match in re.finditer(pattern, text):
        yield ("quote", starts[match.start()], match.group(1), None)


# The parts of a document that show the dialogue, each as one of:
#   ("session", index, program, lines, shell): lines, [(index, text)],
#       the screen after the command; shell, "$" or cmd's prompt, which
#       the screen ends with where the result has no line end;
#   ("quote", index, text, None): a text quoted in a sentence;
#   ("result", index, text, program): a text that a table of the
#       program's results gives as one of them.
def markdown_parts(doc, programs):
    program, paragraph = None, []
    for i, line in enumerate(doc.lines + [""]):
        if line.startswith(("    ", "|", "#")) or not line.strip():
            yield from spans(paragraph, r"`([^`]+)`")
            paragraph = []
        else:
            paragraph.append((i, line))
        heading = re.match(r"#+ `?([^`]*)`?$", line)
        if heading:
            program = heading.group(1)
            program = program if program in programs else None
        command = re.fullmatch(r"    \$ (\S+)", line)
        if command and command.group(1) in programs:
            screen = []
            for j in range(i + 1, len(doc.lines)):
                if not doc.lines[j].startswith("    "):
                    break
                screen.append((j, doc.lines[j][4:]))
            yield ("session", i, command.group(1), screen, "$")
        elif line.startswith("|") and not re.fullmatch(r"[-:| ]+", line):
            cells = line.strip().strip("|").split("|")
            for k, cell in enumerate(cells):
                for text in re.findall(r"`([^`]+)`", cell):
                    if program and k == len(cells) - 1:
                        yield ("result", i, text, program)
                    else:
                        yield ("quote", i, text, None)


def mdoc_parts(doc, programs):
    lists, literal = [], None
    for i, line in enumerate(doc.lines):
        where = doc.at(i)
        if line.startswith(".Bd") and "-literal" in line:
            literal = []
            continue
        if line.startswith(".Ed"):
            command = literal and re.fullmatch(r"\$ (\S+)", literal[0][1])
            if command and command.group(1) in programs:
                yield ("session", literal[0][0], command.group(1),
                       literal[1:], "$")
            literal = None
            continue
        if literal is not None:
            literal.append((i, unescape(line, where)))
            continue
        if line.startswith(".Bl"):
            lists.append("-column" in line.split())
        elif line.startswith(".El") and lists:
            lists.pop()
        macro = line[1:3] if line.startswith(".") else None
        if macro == "It" and lists and lists[-1]:
            cells = re.split(r"\s+Ta\s+", line[3:].strip())
            if cells[-1].startswith("Em "):
                continue
            for cell in cells[:-1]:
                yield ("quote", i, arguments(cell, where), None)
            yield ("result", i, arguments(cells[-1], where), doc.program)
        elif macro in ("It", "Dq", "Ql", "Li", "Sq", "Qq"):
            yield ("quote", i, arguments(line[3:], where), None)


def text_parts(doc, programs):
    program, session = None, None
    paragraph = []
    for i, line in enumerate(doc.lines + [""]):
        # A heading stands alone at the margin, after two empty lines.
        if doc.lines[max(i - 2, 0):i] == ["", ""] and line[:1].strip():
            name = line[:-4] if line.endswith(".exe") else line
            program = name if name in programs else None
        if session is not None:
            if line.startswith(session[0]) and line.strip():
                session[1].append((i, line[len(session[0]):]))
                continue
            yield ("session", session[2], session[3], session[1], session[4])
            session = None
        command = re.fullmatch(r"(\s+)(\$|\S*>) (\S+)", line)
        if command and command.group(3) in programs:
            session = (command.group(1), [], i, command.group(3),
                       command.group(2))
            continue
        if line.strip():
            paragraph.append((i, line))
        else:
            yield from spans(paragraph, r'"([^"]*)"')
            paragraph = []
        row = re.fullmatch(r"  \S(?:.*?\S)? {2,}(\S.*)", line)
        if program and row:
            result = re.sub(r"\s+\(.*\)$", "", row.group(1))
            yield ("result", i, result, program)


PARTS = {"markdown": markdown_parts, "mdoc": mdoc_parts, "text": text_parts,
         "plain": lambda doc, programs: iter(())}


# The one reader of a program's answers file, which says how it is written.
ANSWERS = os.path.abspath(os.path.join(os.path.dirname(__file__), os.pardir,
                                       "runs", "answers"))


def sample_answers(source, program):
    """The runs of the program's answers file, in the source folder, each a
    list of answers, as runs/answers reads them."""
    try:
        read = subprocess.run([ANSWERS, os.path.join(program, "answers")],
                              cwd=source, capture_output=True)
    except OSError as e:
        raise SystemExit(f"{ANSWERS}: {e}")
    if read.returncode != 0:
        said = read.stderr.decode("utf-8", "replace").strip()
        raise SystemExit(said or f"{ANSWERS} failed with status "
                         f"{read.returncode}")
    # The reader prints ASCII alone: each run's line number, then its
    # answers.
    return [line.split(" ")[1:]
            for line in read.stdout.decode("ascii").splitlines()]


class Programs:
    """The built programs, run as their user runs them on the answers
    given, {program: [answers...]}."""

    def __init__(self, paths, launcher, crlf, answers):
        self.paths, self.launcher, self.crlf = paths, launcher, crlf
        self.answers = answers
        self.texts = {}
        # The programs write the same on the same answers: the runs that
        # the documents' sessions and the sample answers share are made
        # once.
        self.runs = {}

    def text(self, data, what):
        """What a program wrote, as text, its line ends as "\\n"."""
        text = data.decode("latin-1")
        if self.crlf:
            if text.count("\n") != text.count("\r\n"):
                raise SystemExit(f"{what} ends a line without CR")
            text = text.replace("\r\n", "\n")
        return text

    def run(self, program, answers, output=subprocess.PIPE):
        key = program, tuple(answers)
        if output == subprocess.PIPE and key in self.runs:
            return self.runs[key]
        what = f"{program} on the answers {answers}"
        typed = "".join(answer + "\n" for answer in answers)
        try:
            run = subprocess.run(self.launcher + [self.paths[program]],
                                 input=typed.encode("latin-1"), stdout=output,
                                 stderr=subprocess.PIPE, timeout=120)
        except (OSError, subprocess.TimeoutExpired) as e:
            raise SystemExit(f"{what}: {e}")
        ran = (self.text(run.stdout or b"", what),
               self.text(run.stderr, what), run.returncode)
        if output == subprocess.PIPE:
            self.runs[key] = ran
        return ran

    @staticmethod
    def grown(program, before, out):
        """What a run on one more answer writes past the run before."""
        if not out.startswith(before):
            raise SystemExit(f"{program} wrote {shown(before)}, then "
                             f"{shown(out)} on more answers")
        return out[len(before):]

    def written(self, program):
        """What the program writes on its answers: every output whole, for
        a quote to be found in; each text of them apart, a prompt, a
        result or a line of standard error, as a terminal shows it and
        without its line end, whose first words tell a quote of the
        dialogue; and its results, the texts that a run writes once it
        has read its last answer, past what it writes on one answer
        fewer. A document's result must be one of these whole, not a
        part of one: "Bom" is in "Muito Bom"."""
        if program not in self.texts:
            outputs, texts, results = [], [], set()
            for answers in self.answers[program]:
                before = ""
                for k in range(len(answers) + 1):
                    out, err, _ = self.run(program, answers[:k])
                    grown = self.grown(program, before, out)
                    before = out
                    outputs += [out, err]
                    for c in UNSHOWN:
                        grown = grown.replace(c, "")
                    texts += [line for text in (grown, err)
                              for line in text.split("\n") if line]
                    if answers and k == len(answers):
                        results.add(grown.removesuffix("\n"))
            with open("/dev/full", "wb") as full:
                err = self.run(program, self.answers[program][0], full)[1]
            outputs.append(err)
            texts += [line for line in err.split("\n") if line]
            self.texts[program] = outputs, texts, results
        return self.texts[program]

    def screen(self, program, lines, shell):
        """The screen of a run answered as the lines shown, each a prompt
        and its answer until the program has written its result: it is
        run once on no answer, then on one more each time, and what it
        writes before it stops for want of the next answer is its prompt.
        The screen ends as the shell shows a result without a line end:
        "$" on its line, or cmd's prompt on the next."""
        screen, before, answers = "", "", []
        for i in range(len(lines)):
            out, _, status = self.run(program, answers)
            screen += self.grown(program, before, out)
            before = out
            # A program that has written its result asks nothing more.
            if i == len(lines) - 1 or status == 0:
                break
            prompt = screen[screen.rfind("\n") + 1:]
            line = lines[i]
            # Where the prompt is not the one shown, or is followed by a
            # blank, more likely one that the prompt has lost than one
            # typed, the answer is taken to be the line's last word.
            typed = line[len(prompt):]
            answer = (typed if line.startswith(prompt) and
                      not typed[:1].isspace() else line.rsplit(" ", 1)[-1])
            answers.append(answer)
            screen += answer + "\n"
        for c in UNSHOWN:
            screen = screen.replace(c, "")
        if screen.endswith("\n"):
            screen = screen[:-1]
        elif shell == "$":
            screen += "$"
        else:
            screen += "\n" + shell
        return screen.split("\n")


def first_word(text, programs):
    """The first word of a text, a program's name aside: "Nota" of "Nota
    inv\u00e1lida.", "n\u00e3o" of "grade-class: n\u00e3o foi poss\u00edvel
    ler a resposta", None of "grade-class" alone."""
    for word in re.findall(r"\w+(?:-\w+)*", text):
        if word not in programs:
            return word
    return None


def dialogue(docs, run):
    """The stale places of the dialogue that the documents docs show, how
    many places were checked, and the programs whose sessions they show."""
    programs = list(run.paths)
    stale, sessions = [], set()
    parts = [(doc, part) for doc in docs
             for part in PARTS[doc.kind](doc, programs)]

    # The first words of the dialogue's texts, each with the first text
    # that it begins, as a failure names it: those of the texts that the
    # programs write, then those that the documents show a program
    # writing, so that a quote of a text that a program wrote once is
    # known to be one.
    outputs, results, begins = {}, {}, {}
    for program in programs:
        outputs[program], texts, results[program] = run.written(program)
        for text in texts:
            begins.setdefault(first_word(text, programs),
                              f"{shown(text)} does, which {program} writes")
    for doc, part in parts:
        if part[0] == "result":
            program, shows = part[3], [(part[1], part[2])]
        elif part[0] == "session":
            program = part[2]
            shows = [line for line in part[3] if line[1] != part[4]]
        else:
            continue
        for i, text in shows:
            begins.setdefault(first_word(text, programs),
                              f"{shown(text)} does, which {doc.at(i)} shows "
                              f"{program} writing")
    begins.pop(None, None)

    checked = 0
    for doc, part in parts:
        kind, index = part[0], part[1]
        if kind == "session":
            program, screen, shell = part[2], part[3], part[4]
            lines = [text for _, text in screen]
            actual = run.screen(program, lines, shell) if lines else []
            for k in range(max(len(lines), len(actual))):
                if k >= len(actual):
                    stale.append(f"{doc.at(screen[k][0])}: the session shows "
                                 f"{shown(lines[k])}, which {program} never "
                                 "writes")
                elif k >= len(lines):
                    stale.append(f"{doc.at(screen[-1][0])}: the session "
                                 f"ends where {program} goes on with "
                                 f"{shown(actual[k])}")
                elif lines[k] != actual[k]:
                    stale.append(f"{doc.at(screen[k][0])}: the session shows "
                                 f"{shown(lines[k])} where {program} writes "
                                 f"{shown(actual[k])}")
            checked += 1
            sessions.add(program)
            continue
        text, program = part[2], part[3]
        if kind == "result":
            if text not in results[program]:
                stale.append(f"{doc.at(index)}: {shown(text)} is not a "
                             f"result that {program} writes")
            checked += 1
        elif first_word(text, programs) in begins:
            if not any(text in output for written in outputs.values()
                       for output in written):
                word = first_word(text, programs)
                stale.append(f"{doc.at(index)}: {shown(text)} is not what "
                             f"any program writes, though it begins with "
                             f"{shown(word)} as {begins[word]}")
            checked += 1
    return stale, checked, sessions


def counts(doc):
    """Each number of programs that the document states, with its line."""
    numbers, nouns = NUMBERS[doc.language]
    text = "\n".join(doc.lines)
    # What follows the number is looked ahead at, so that a number
    # between it and the noun is read too.
    pattern = (r"\b(" + "|".join(numbers) + r")\b(?=((?:\s+\S+?){0,4}?)\s+("
               + nouns + "))")
    for match in re.finditer(pattern, text, re.IGNORECASE):
        between = re.findall(r"\S+", match.group(2))
        # A word that ends a sentence, or ties the number to another
        # noun, is no count of the programs.
        if any(word.casefold() in STOP_WORDS or word[-1] in ".:;"
               for word in between):
            continue
        number = match.group(1).casefold()
        value = next(n for n, word in enumerate(numbers, 1)
                     if number in word.split("|"))
        said = " ".join([match.group(1)] + between + [match.group(3)])
        yield text.count("\n", 0, match.start()), said, value


def see_also(doc):
    """The manual pages that a manual's SEE ALSO names."""
    section, named = None, set()
    for line in doc.lines:
        if line.startswith(".Sh "):
            section = unescape(line[4:].strip(), doc.path)
        elif section == SEE_ALSO[doc.language] and line.startswith(".Xr "):
            named.add(line.split()[1])
    return named


def listing(docs, programs):
    """The stale places of what the documents docs count and list of the
    programs, and how many places were checked."""
    stale, checked = [], 0
    for doc in docs:
        found = []  # (index, what is wrong), index -1 for the whole
        text = "\n".join(doc.lines)
        for program in programs:
            checked += 1
            if not names(program).search(text):
                found.append((-1, f"names no program {program}"))
        for i, line in enumerate(doc.lines):
            named = [p for p in programs if names(p).search(line)]
            if len(named) > 1:
                checked += 1
                found += [(i, f"lists the programs without {program}")
                          for program in programs if program not in named]
        for i, said, value in counts(doc):
            checked += 1
            if value != len(programs):
                found.append((i, f"\"{said}\" counts "
                              f"{value} programs of {len(programs)}"))
        if doc.kind == "mdoc":
            named = see_also(doc)
            for program in programs:
                if program != doc.program:
                    checked += 1
                    if program not in named:
                        found.append((-1, f"SEE ALSO names no {program}"))
        stale += [f"{doc.at(i) if i >= 0 else doc.path}: {what}"
                  for i, what in sorted(found, key=lambda f: f[0])]
    return stale, checked


def main(argv, rows=DOCUMENTS):
    """Checks the documents that rows name, as the command line argv
    says."""
    translated = None
    if argv[1:2] == ["--translated"] and len(argv) >= 3:
        translated = argv[2]
        argv = argv[:1] + argv[3:]
    if len(argv) >= 5 and argv[1] == "dialogue":
        source, crlf, rest = argv[2], argv[3] == "1", argv[4:]
        launcher = []
        if "--" in rest:
            launcher = rest[rest.index("--") + 1:]
            rest = rest[:rest.index("--")]
        paths = {}
        for named in rest:
            name, equals, path = named.partition("=")
            if not (name and equals and path):
                sys.exit(f"documents.py: {named} is no NAME=PATH")
            paths[name] = path
        answers = {program: sample_answers(source, program)
                   for program in paths}
        stale, checked, sessions = dialogue(
            read_documents(source, rows, list(paths), translated),
            Programs(paths, launcher, crlf, answers))
        # A session that the documents no longer show where this reads
        # them would leave its program's dialogue unchecked.
        stale += [f"no document shows a session of {program}"
                  for program in paths if program not in sessions]
        what = "sessions, results and quotes of the dialogue"
    elif len(argv) >= 4 and argv[1] == "programs":
        source, programs = argv[2], argv[3:]
        stale, checked = listing(
            read_documents(source, rows, programs, translated), programs)
        what = "counts and lists of the programs"
    else:
        sys.exit(USAGE)
    for line in stale:
        print(line)
    print(f"{checked} {what} checked, {len(stale)} stale")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
