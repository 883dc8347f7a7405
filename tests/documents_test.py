"""The documents' check, tests/documents.py, on small documents that each
show it one thing to find or to let pass, read with small programs that
stand for the built ones: so the cases hold whatever the built programs
are and write, which the test `documents` checks the real documents
against.

usage: documents_test.py FOLDER

FOLDER, one of the build's own, is where the documents and the programs
that stand for the built ones are written.
"""

import contextlib
import io
import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import documents  # noqa: E402, the check, from its own folder

# Where the documents and programs are written: the command line's, read
# at the entry below.
FOLDER = None

# What every program that stands for a built one does: it writes each
# prompt and reads its answer from a line of its own, then writes its
# result; as the built programs do, it stops with a line on standard
# error and status 1 where input ends before an answer, or where its
# output cannot be written. NAME and END, its line end, come before.
PRELUDE = """\
import os
import sys


def write(fd, text):
    os.write(fd, text.replace("\\n", END).encode("latin-1"))


def fail(what):
    write(2, NAME + ": " + what + "\\n")
    sys.exit(1)


def say(text):
    try:
        write(1, text)
    except OSError:
        fail("n\u00e3o foi poss\u00edvel escrever a sa\u00edda")


def ask(prompt):
    say(prompt)
    line = sys.stdin.buffer.readline()
    if not line:
        fail("n\u00e3o foi poss\u00edvel ler a resposta")
    return line.decode("latin-1").strip()
"""

# The programs that the cases' documents show, which stand for the built
# ones by their names, with dialogues of their own: what each does past
# PRELUDE, and its answers file. They are this test's list, whatever
# PROGRAMS holds.
STAND_INS = {
    "marital-status": ("""\
letter = ask("Insira o estado civil: ")
say({"c": "Casado(a)"}.get(letter[:1], "Estado Civil Indefinido") + "\\n")
""", """\
married: c
any other letter: x
input that ends first:
"""),
    "grade-class": ("""\
grade = ask("Insira a nota: ")
say({"5": "Insuficiente", "15": "Bom", "18": "Muito Bom"}.get(
    grade, "Nota inv\u00e1lida.\\a") + "\\n")
""", """\
good: 15
very good: 18
insufficient: 5
off the scale: 25
input that ends first:
"""),
    "salary-update": ("""\
ask("Indique o nome: ")
code = ask("Indique o estado civil: ")
ask("Indique o sal\u00e1rio: ")
say({"0": "Novo sal\u00e1rio: 760.00", "1": "Novo sal\u00e1rio: 720.00"}.get(
    code, "Estado civil inv\u00e1lido."))
""", """\
code 0: Ana 0 800
code 1: Ana 1 800
another code: Ana 2 800
input that ends first:
"""),
}
NAMES = list(STAND_INS)
LAUNCHER = [sys.executable, "-B"]


def write_programs(folder, programs, end):
    """A folder of the programs, each <program>/answers and the script
    that stands for it, and the scripts' paths."""
    paths = {}
    for program, (body, answers) in programs.items():
        os.makedirs(os.path.join(folder, program), exist_ok=True)
        with open(os.path.join(folder, program, "answers"), "w",
                  encoding="utf-8") as f:
            f.write(answers)
        paths[program] = os.path.join(folder, program, "program.py")
        with open(paths[program], "w", encoding="utf-8") as f:
            f.write(f"NAME, END = {program!r}, {end!r}\n" + PRELUDE + body)
    return paths


def run_programs(folder, crlf, programs=STAND_INS, end="\n"):
    """The programs, written in the folder and run as documents.py runs
    them."""
    paths = write_programs(folder, programs, end)
    return documents.Programs(paths, LAUNCHER, crlf, {
        program: documents.sample_answers(folder, program)
        for program in paths})


# The dialogue's cases run on the programs twice: ending their lines with
# LF, read as such, and with CR LF, as on Windows; written once FOLDER is
# known.
RUNS = {}


def setUpModule():
    RUNS["LF"] = run_programs(os.path.join(FOLDER, "programs-lf"), False)
    RUNS["CR LF"] = run_programs(os.path.join(FOLDER, "programs-crlf"), True,
                                 end="\r\n")

# Each case of an answers file: what it shows, the file, and its runs or
# the line that stops the check.
ANSWERS_FILES = [
    ("runs, one without answers, beside a comment and an empty line",
     "# The paths.\ngood: 15\n\ncode 0: Ana 0  800\ninput that ends first:\n",
     [["15"], ["Ana", "0", "800"], []]),
    ("a run without its path", "good: 15\n15\n",
     "grade-class/answers:2: no path before a colon"),
    ("a run whose path is blank", " : 15\n",
     "grade-class/answers:1: no path before a colon"),
    ("a comment alone", "# The paths.\n", "grade-class/answers: no run"),
]

# Each case: what it shows, the way the document is written, the
# document, and the stale places that the dialogue's check must name, as
# "LINE: what is wrong", no more and no fewer. An mdoc document is
# grade-class's manual.
DIALOGUE = [
    ("a session as it runs", "markdown", """\
    $ grade-class
    Insira a nota: 15
    Bom
""", []),
    ("the bell, which a terminal does not show", "markdown", """\
    $ grade-class
    Insira a nota: 25
    Nota inv\u00e1lida.
""", []),
    ("a prompt that is not the program's", "markdown", """\
    $ grade-class
    Insira a note: 15
    Bom
""", ['2: the session shows "Insira a note: 15" where grade-class writes '
      '"Insira a nota: 15"']),
    ("a blank before the answer that the prompt does not end with",
     "markdown", """\
    $ grade-class
    Insira a nota:  15
    Bom
""", ['2: the session shows "Insira a nota:  15" where grade-class writes '
      '"Insira a nota: 15"']),
    ("a result without its line end, shown with one", "markdown", """\
    $ salary-update
    Indique o nome: Ana
    Indique o estado civil: 0
    Indique o sal\u00e1rio: 800
    Novo sal\u00e1rio: 760.00
""", ['5: the session shows "Novo sal\u00e1rio: 760.00" where salary-update '
      'writes "Novo sal\u00e1rio: 760.00$"']),
    ("a result with its line end, shown without", "markdown", """\
    $ grade-class
    Insira a nota: 15
    Bom$
""", ['3: the session shows "Bom$" where grade-class writes "Bom"']),
    ("a line after the result", "markdown", """\
    $ marital-status
    Insira o estado civil: c
    Casado(a)
    Casada
""", ['4: the session shows "Casada", which marital-status never writes']),
    ("a session without its result", "markdown", """\
    $ grade-class
    Insira a nota: 15
""", ['2: the session shows "Insira a nota: 15" where grade-class writes '
      '"Insira a nota: $"']),
    ("a table of a program's results, and a quote", "markdown", """\
### grade-class

| Grade | Line written |
|---|---|
| 0 to below 9.5 | `Fraco` |
| `14` to below 17 | `Bom` |
| 17 to below 19.5 | `Muito bom` |

A grade off the scale gives `Nota
inv\u00e1lida!`, a low one `Fraco`; typed as `Ana Silva`, it is not
dialogue, and `grade-class > /dev/full` gives `grade-class: n\u00e3o foi
poss\u00edvel escrever a sa\u00edda`.

## Exit status

| Status | When |
|---|---|
| 0 | a result was written, `Muito Bom` or a refusal |
""", ['5: "Fraco" is not a result that grade-class writes',
      '7: "Muito bom" is not a result that grade-class writes',
      '9: "Nota inv\u00e1lida!" is not what any program writes, though it '
      'begins with "Nota" as "Nota inv\u00e1lida." does, which grade-class '
      'writes',
      '10: "Fraco" is not what any program writes, though it begins with '
      '"Fraco" as "Fraco" does, which document:5 shows grade-class '
      'writing']),
    ("a part of a result, or of another program's, as a result", "markdown",
     """\
### grade-class

| Grade | Line written |
|---|---|
| 17 to below 19.5 | `Muito` |
| 17 to below 19.5 | `Bom` |
| below 0 | `Nota inv\u00e1lida.` |
| no grade | `Casado(a)` |
""", ['5: "Muito" is not a result that grade-class writes',
      '8: "Casado(a)" is not a result that grade-class writes']),
    ("a manual's session, escapes and all", "mdoc", r""".Sh EXAMPLES
.Bd -literal -offset indent
$ salary-update
Indique o nome: Ana
Indique o estado civil: 0
Indique o sal\('ario: 800
Novo sal\('ario: 760.00$
.Ed
""", []),
    ("a manual's table of results, and its quotes", "mdoc",
     r""".Bl -column "14 to below 17" -offset indent
.It Em Grade Ta Em Line written
.It 14 to below 17 Ta Boa
.It 17 to below 19.5 Ta Muito Bom
.El
The prompt is
.Dq Li "Insira a nota:\ " ,
the refusal
.Dq Nota inv\('alida! ,
whose
.Dq \('a
is one byte.
""", ['3: "Boa" is not a result that grade-class writes',
      '9: "Nota inv\u00e1lida!" is not what any program writes, though it '
      'begins with "Nota" as "Nota inv\u00e1lida." does, which grade-class '
      'writes']),
    ("cmd's sessions, its prompt after a result without a line end",
     "text", """\
  C:\\dialogos> salary-update
  Indique o nome: Ana
  Indique o estado civil: 1
  Indique o sal\u00e1rio: 800
  Novo sal\u00e1rio: 720.00
  C:\\dialogos>

  C:\\dialogos> grade-class
  Insira a nota: 15
  Bom
""", []),
    ("cmd's prompt missing after a result without a line end", "text", """\
  C:\\dialogos> salary-update
  Indique o nome: Ana
  Indique o estado civil: 1
  Indique o sal\u00e1rio: 800
  Novo sal\u00e1rio: 720.00
""", ['5: the session ends where salary-update goes on with '
      '"C:\\dialogos>"']),
    ("cmd's prompt after a result with a line end", "text", """\
  C:\\dialogos> grade-class
  Insira a nota: 15
  Bom
  C:\\dialogos>
""", ['4: the session shows "C:\\dialogos>", which grade-class never '
      'writes']),
    ("a program's section of results, and quotes across lines", "text", """\
dialogos


grade-class.exe

Asks "Insira a nota: " and writes the class; it stops with "grade-class:
n\u00e3o foi poss\u00edvel ler a resposta" or "grade-class: n\u00e3o foi
possivel escrever a sa\u00edda".

Classes:

  14 to below 17       Bom
  below 0, above 20,   Nota invalida. (and the console beeps)
  0   Insuficiente


Exit status

  0   a result was written
""", ['7: "grade-class: n\u00e3o foi possivel escrever a sa\u00edda" is not '
      'what any program writes, though it begins with "n\u00e3o" as '
      '"marital-status: n\u00e3o foi poss\u00edvel ler a resposta" does, '
      'which marital-status writes',
      '13: "Nota invalida." is not a result that grade-class writes']),
    ("a row of results with two blanks between its columns", "text", """\
dialogos


grade-class.exe

  15  Bom
  5  Fraco
""", ['7: "Fraco" is not a result that grade-class writes']),
    ("blanks after a session's result, and a line of blanks after it",
     "text", """\
  C:\\dialogos> grade-class
  Insira a nota: 15
  Bom\x20
\x20\x20
""", ['3: the session shows "Bom " where grade-class writes "Bom"']),
    ("blanks after a session's result", "markdown", """\
    $ grade-class
    Insira a nota: 15
    Bom\x20
""", ['3: the session shows "Bom " where grade-class writes "Bom"']),
    ("a quote whose first word, of three letters, begins a result",
     "markdown", """\
A grade of 15 gives `Bom!`.
""", ['1: "Bom!" is not what any program writes, though it begins with '
      '"Bom" as "Bom" does, which grade-class writes']),
    ("a cell and quotes whose first words are words of the dialogue, but "
     "begin none of its texts letter for letter", "mdoc",
     r""".Bl -column "nota acima de 20, ou nan" -offset indent
.It Em Nota Ta Em Linha escrita
.It nota acima de 20, ou nan Ta Nota inv\('alida.
.It de 14 a menos de 17 Ta Bom
.El
O
.Dq \('a
de
.Dq inv\('alida
ocupa um byte, como o de
.Dq estado civil .
""", []),
    ("an apostrophe, as groff names it", "mdoc",
     r""".Bl -column "14 to below 17" -offset indent
.It Em Grade Ta Em Line written
.It 14 to below 17 Ta Bom\(aq
.El
""", ['3: "Bom\'" is not a result that grade-class writes']),
    ("a letter by its code point, as groff names it", "mdoc",
     r""".Dq Nota inv\[u00E1]lida.
""", []),
]

# What po4a translates in the cases' source folders, as po/po4a.cfg says
# it: each manual from its English, and the text document from
# README.txt.
PO4A_CONFIG = "".join(
    f"[type: mdoc] {program}/{program}.1 $lang:{program}.1\n"
    for program in NAMES) + "[type: text] README.txt $lang:document\n"

# Each case of a document that po4a wrote: what it shows, the way it is
# written, its translations, po/pt.po, the document, which the check reads
# in --translated's folder, and the stale places that the dialogue's check
# must name, whole: each where its translation is, at the line of
# po/pt.po that holds it in a message of the document's English, or,
# where none does, in the document, whose folder {translated} stands for.
TRANSLATED_PLACES = [
    ("a macro's arguments, and a line of a message of several lines",
     "mdoc", """\
msgid ""
msgstr ""
"Language: pt\\n"

#. type: It
#: grade-class/grade-class.1:2
#, no-wrap
msgid "14 to below 17 Ta Good"
msgstr "de 14 a menos de 17 Ta Boa"

#. type: Plain text
#: grade-class/grade-class.1:4
msgid ""
"The refusal\\n"
".Dq Invalid!\\n"
msgstr ""
"A recusa\\n"
".Dq Nota inv\\\\('alida!\\n"
""", r""".Bl -column "de 14 a menos de 17" -offset indent
.It de 14 a menos de 17 Ta Boa
.El
A recusa
.Dq Nota inv\('alida!
""", ['po/pt.po:9: "Boa" is not a result that grade-class writes',
      'po/pt.po:18: "Nota inv\u00e1lida!" is not what any program writes, '
      'though it begins with "Nota" as "Nota inv\u00e1lida." does, which '
      'grade-class writes']),
    ("a paragraph that po4a filled to its width", "text", """\
msgid ""
msgstr ""
"Language: pt\\n"

#. type: Plain text
#: README.txt:1
msgid "Asks for the grade; it ends with \\"cannot read.\\""
msgstr "Pede a nota; termina com \\"n\u00e3o foi poss\u00edvel ler.\\""
""", """\
Pede a nota; termina com
"n\u00e3o foi poss\u00edvel ler."
""", ['po/pt.po:8: "n\u00e3o foi poss\u00edvel ler." is not what any program '
      'writes, though it begins with "n\u00e3o" as "marital-status: '
      'n\u00e3o foi poss\u00edvel ler a resposta" does, which marital-status '
      'writes']),
    ("a line that no translation gives, though a message's English does",
     "mdoc", """\
msgid ""
msgstr ""
"Language: pt\\n"

#. type: Plain text
#: grade-class/grade-class.1:1
msgid ""
"The refusal\\n"
".Dq Nota errada\\n"
msgstr ""
""", """\
The refusal
.Dq Nota errada
""", ['{translated}/grade-class.1:2: "Nota errada" is not what any program '
      'writes, though it begins with "Nota" as "Nota inv\u00e1lida." does, '
      'which grade-class writes']),
    ("a line that the messages of two documents share", "mdoc", """\
msgid ""
msgstr ""
"Language: pt\\n"

#. type: Plain text
#: README.txt:12
#, no-wrap
msgid ""
"  grade-class\\n"
"  Very Good\\n"
msgstr ""
"  grade-class\\n"
"  Muito Bom\\n"

#. type: Plain text
#: grade-class/grade-class.1:2
#, no-wrap
msgid ""
"$ grade-class\\n"
"Enter the grade: 15\\n"
"Very Good\\n"
msgstr ""
"$ grade-class\\n"
"Insira a nota: 15\\n"
"Muito Bom\\n"
""", """\
.Bd -literal
$ grade-class
Insira a nota: 15
Muito Bom
.Ed
""", ['po/pt.po:25: the session shows "Muito Bom" where grade-class writes '
      '"Bom"']),
    ("a quote that po4a writes from a mark of a macro in a paragraph",
     "mdoc", """\
msgid ""
msgstr ""
"Language: pt\\n"

#. type: Plain text
#: grade-class/grade-class.1:1
msgid "It asks with E<.Dq Li \\"Enter the grade:\\\\ \\">, then reads it."
msgstr ""
"Pergunta com\\n"
"E<.Dq Li \\"Insira uma nota:\\\\ \\">, e l\u00ea-a."
""", """\
Pergunta com
.Dq Li "Insira uma nota:\\ " ,
e l\u00ea-a.
""", ['po/pt.po:10: "Insira uma nota: " is not what any program writes, '
      'though it begins with "Insira" as "Insira o estado civil: " does, '
      'which marital-status writes']),
]

# The same for what the documents count and list of the programs: the
# document is named {program}.1 for an mdoc one, and each other manual
# is one that names every other program.
PROGRAM_LISTS = [
    ("counts, and numbers that count something else", "plain", "en", """\
Three small programs: marital-status, grade-class and salary-update.
Each asks one to three questions; PROGRAMS is the one list of the
programs, and the zip holds the three `.exe`
files. It shows two sessions. The programs ask.
""", []),
    ("a count that is not theirs", "plain", "en", """\
Four small, independent interactive
console programs: marital-status, grade-class and salary-update. The
zip holds the two `.exe` files.
""", ['1: "Four small, independent interactive console programs" counts 4 '
      'programs of 3',
      '3: "two `.exe" counts 2 programs of 3']),
    ("a count in Portuguese", "plain", "pt", """\
Tr\u00eas pequenos programas: marital-status, grade-class e salary-update.
Cada um dos programas faz de uma a tr\u00eas perguntas; os quatro
programas.
""", ['2: "quatro programas" counts 4 programs of 3']),
    ("a line that lists some of the programs", "markdown", "en", """\
| `/usr/bin/grade-class`, `/usr/bin/salary-update` | the programs |

marital-status
""", ["1: lists the programs without marital-status"]),
    ("a document that names no program", "plain", "en", """\
marital-status and grade-class
""", ["names no program salary-update",
      "1: lists the programs without salary-update"]),
    ("a SEE ALSO that leaves one out", "mdoc", "en", """\
.Nm grade-class
.Sh SEE ALSO
.Xr marital-status 1
.Sh CAVEATS
salary-update
""", ["SEE ALSO names no salary-update"]),
    ("programs named by .Xr outside SEE ALSO", "mdoc", "en", """\
.Nm grade-class
.Sh DESCRIPTION
.Xr marital-status 1
.Sh SEE ALSO
.Xr marital-status 1
.Sh CAVEATS
.Xr salary-update 1
""", ["SEE ALSO names no salary-update"]),
    ("a SEE ALSO in Portuguese, its heading in groff's glyphs", "mdoc", "pt",
     """\
.Nm grade-class
.Sh VEJA TAMB\\('EM
.Xr marital-status 1
.Sh ADVERT\\(^ENCIAS
salary-update
""", ["SEE ALSO names no salary-update"]),
    ("stale places in line order, a count above a list", "plain", "en", """\
Four programs:
marital-status and grade-class;
salary-update.
""", ['1: "Four programs" counts 4 programs of 3',
      "2: lists the programs without salary-update"]),
]


def manual(program, language):
    """A manual that names every program and its SEE ALSO every other."""
    others = [p for p in NAMES if p != program]
    heading = documents.SEE_ALSO[language]
    return f".Nm {program}\n.Sh {heading}\n" + "".join(
        f".Xr {other} 1\n" for other in others)


def write(folder, kind, text, language="en", translation=None,
          config=PO4A_CONFIG):
    """The case's document in a folder of its own, read as a row of
    DOCUMENTS that names it, and the name of the file that holds text.
    With a translation, the text of po/<language>.po, the document is one
    that po4a wrote, in the folder's translated/, read as --translated's,
    and named by its path; config is then po/po4a.cfg."""
    translated = os.path.join(folder, "translated") if translation else None
    into = translated or folder
    os.makedirs(into, exist_ok=True)
    if translation:
        os.makedirs(os.path.join(folder, "po"), exist_ok=True)
        with open(os.path.join(folder, "po", f"{language}.po"), "w",
                  encoding="utf-8") as f:
            f.write(translation)
        with open(os.path.join(folder, "po", "po4a.cfg"), "w",
                  encoding="utf-8") as f:
            f.write(config)
    if kind != "mdoc":
        with open(os.path.join(into, "document"), "w",
                  encoding="utf-8") as f:
            f.write(text)
        path, name = "document", "document"
    else:
        for program in NAMES:
            with open(os.path.join(into, f"{program}.1"), "w",
                      encoding="utf-8") as f:
                f.write(text if program == "grade-class" else
                        manual(program, language))
        path, name = "{program}.1", "grade-class.1"
    if translated:
        path, name = "{translated}/" + path, os.path.join(translated, name)
    return documents.read_documents(folder, [(path, kind, language)], NAMES,
                                    translated), name


class Documents(unittest.TestCase):
    def check(self, folder, what, kind, language, text, expected, check):
        docs, name = write(os.path.join(FOLDER, folder), kind, text,
                           language)
        stale = check(docs)[0]
        self.assertEqual(stale, [
            f"{name}:{place}" if place[0].isdigit() else f"{name}: {place}"
            for place in expected], what)

    def test_dialogue(self):
        for ends, run in RUNS.items():
            for n, (what, kind, text, expected) in enumerate(DIALOGUE):
                with self.subTest(what, ends=ends):
                    self.check(f"dialogue-{n}", what, kind, "en", text,
                               expected,
                               lambda docs: documents.dialogue(docs, run))

    def test_translated_places(self):
        for n, (what, kind, po, text, expected) in enumerate(
                TRANSLATED_PLACES):
            with self.subTest(what):
                folder = os.path.join(FOLDER, f"translated-{n}")
                docs, _ = write(folder, kind, text, "pt", po)
                stale = documents.dialogue(docs, RUNS["LF"])[0]
                self.assertEqual(stale, [place.format(
                    translated=os.path.join(folder, "translated"))
                    for place in expected])

    def test_a_translated_document_that_po4a_does_not_write(self):
        config = PO4A_CONFIG.replace("$lang:document", "$lang:LEIA-ME.txt")
        with self.assertRaises(SystemExit) as raised:
            write(os.path.join(FOLDER, "unwritten"), "text", "", "pt",
                  TRANSLATED_PLACES[1][2], config)
        self.assertEqual(str(raised.exception), "po/po4a.cfg has no line "
                         "that writes document, a translated document that "
                         "documents.py reads")

    def test_answers(self):
        for n, (what, text, expected) in enumerate(ANSWERS_FILES):
            with self.subTest(what):
                folder = os.path.join(FOLDER, f"answers-{n}")
                os.makedirs(os.path.join(folder, "grade-class"),
                            exist_ok=True)
                with open(os.path.join(folder, "grade-class", "answers"), "w",
                          encoding="utf-8") as f:
                    f.write(text)
                try:
                    runs = documents.sample_answers(folder, "grade-class")
                except SystemExit as e:
                    runs = str(e)
                self.assertEqual(runs, expected)

    def test_more_answers_that_change_what_was_written(self):
        # A prompt that its answer changes, which no terminal could show.
        rewritten = {"grade-class": ("""\
typed = sys.stdin.buffer.read()
say("Insira uma nota: " if typed else "Insira a nota: ")
if not typed:
    fail("n\u00e3o foi poss\u00edvel ler a resposta")
say("Bom\\n")
""", "good: 15\n")}
        run = run_programs(os.path.join(FOLDER, "rewritten"), False,
                           rewritten)
        docs, _ = write(os.path.join(FOLDER, "rewritten-document"),
                        "markdown", "")
        with self.assertRaises(SystemExit) as raised:
            documents.dialogue(docs, run)
        self.assertEqual(str(raised.exception), 'grade-class wrote "Insira a '
                         'nota: ", then "Insira uma nota: Bom\\x0a" on more '
                         'answers')

    def test_a_line_end_without_cr(self):
        run = run_programs(os.path.join(FOLDER, "lf-read-as-crlf"), True)
        docs, _ = write(os.path.join(FOLDER, "lf-read-as-crlf-document"),
                        "markdown", DIALOGUE[0][2])
        with self.assertRaises(SystemExit) as raised:
            documents.dialogue(docs, run)
        self.assertEqual(str(raised.exception), "marital-status on the "
                         "answers [] ends a line without CR")

    def test_program_lists(self):
        for n, case in enumerate(PROGRAM_LISTS):
            with self.subTest(case[0]):
                self.check(f"programs-{n}", *case,
                           lambda docs: documents.listing(docs, NAMES))

    def test_a_program_whose_session_no_document_shows(self):
        folder = os.path.join(FOLDER, "one-session")
        write(folder, "markdown", DIALOGUE[0][2])
        paths = write_programs(folder, STAND_INS, "\n")
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed):
            status = documents.main(["documents.py", "dialogue", folder, "0"]
                                    + [f"{p}={paths[p]}" for p in NAMES]
                                    + ["--"] + LAUNCHER,
                                    [("document", "markdown", "en")])
        self.assertEqual((status, printed.getvalue()), (1, """\
no document shows a session of marital-status
no document shows a session of salary-update
1 sessions, results and quotes of the dialogue checked, 2 stale
"""))

    def test_a_program_without_its_path(self):
        folder = os.path.join(FOLDER, "no-path")
        paths = write_programs(folder, STAND_INS, "\n")
        with self.assertRaises(SystemExit) as raised:
            documents.main(["documents.py", "dialogue", folder, "0",
                            f"grade-class={paths['grade-class']}",
                            "salary-update"], [])
        self.assertEqual(str(raised.exception),
                         "documents.py: salary-update is no NAME=PATH")

    def test_translation_escape_unknown(self):
        with self.assertRaises(SystemExit) as raised:
            write(os.path.join(FOLDER, "translation-escape"), "mdoc", "", "pt",
                  'msgid "Bell"\nmsgstr "Campainha\\a"\n')
        self.assertEqual(str(raised.exception), "po/pt.po:2: the escape \\a "
                         "is not one that documents.py knows")

    def test_escape_unknown(self):
        docs, _ = write(os.path.join(FOLDER, "escape"), "mdoc", ".Dq \\(xa\n")
        with self.assertRaises(SystemExit) as raised:
            documents.dialogue(docs, RUNS["LF"])
        self.assertEqual(str(raised.exception), "grade-class.1:1: the escape "
                         "\\(xa is not one that documents.py knows")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: documents_test.py FOLDER")
    FOLDER = sys.argv[1]
    unittest.main(argv=sys.argv[:1])
