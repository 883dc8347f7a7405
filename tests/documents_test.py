"""The documents' check, tests/documents.py, on small documents that each
show it one thing to find or to let pass, read with the built programs.

usage: documents_test.py FOLDER CRLF NAME=PATH... [-- LAUNCHER...]

FOLDER, one of the build's own, is where the documents are written; the
rest is what documents.py dialogue takes.
"""

import contextlib
import io
import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import documents  # noqa: E402, the check, from its own folder

FOLDER, CRLF = sys.argv[1:3]
rest = sys.argv[3:]
LAUNCHER = rest[rest.index("--") + 1:] if "--" in rest else []
PATHS = dict(arg.split("=", 1) for arg in
             (rest[:rest.index("--")] if "--" in rest else rest))
PROGRAMS = list(PATHS)
RUN = documents.Programs(PATHS, LAUNCHER, CRLF == "1")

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
inv\u00e1lida!`, a low one `Fraco`; typed as `Ana Silva` or to
`grade-class > /dev/full`, it is not dialogue.

## Exit status

| Status | When |
|---|---|
| 0 | a result was written, `Muito Bom` or a refusal |
""", ['5: "Fraco" is not a result that grade-class writes',
      '7: "Muito bom" is not a result that grade-class writes',
      '9: "Nota inv\u00e1lida!" is not what any program writes',
      '10: "Fraco" is not what any program writes']),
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
      '9: "Nota inv\u00e1lida!" is not what any program writes']),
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
      'what any program writes',
      '13: "Nota invalida." is not a result that grade-class writes']),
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
    ("a SEE ALSO in Portuguese, its heading in groff's glyphs", "mdoc", "pt",
     """\
.Nm grade-class
.Sh VEJA TAMB\\('EM
.Xr marital-status 1
.Sh ADVERT\\(^ENCIAS
salary-update
""", ["SEE ALSO names no salary-update"]),
]


def manual(program, language):
    """A manual that names every program and its SEE ALSO every other."""
    others = [p for p in PROGRAMS if p != program]
    heading = documents.SEE_ALSO[language]
    return f".Nm {program}\n.Sh {heading}\n" + "".join(
        f".Xr {other} 1\n" for other in others)


def write(folder, kind, text, language="en"):
    """The case's document in a folder of its own: its DOCUMENTS row."""
    os.makedirs(folder, exist_ok=True)
    if kind != "mdoc":
        with open(os.path.join(folder, "document"), "w",
                  encoding="utf-8") as f:
            f.write(text)
        return "document", "document"
    for program in PROGRAMS:
        with open(os.path.join(folder, f"{program}.1"), "w",
                  encoding="utf-8") as f:
            f.write(text if program == "grade-class" else
                    manual(program, language))
    return "{program}.1", "grade-class.1"


class Documents(unittest.TestCase):
    def check(self, folder, what, kind, language, text, expected, check):
        folder = os.path.join(FOLDER, folder)
        path, name = write(folder, kind, text, language)
        documents.DOCUMENTS = [(path, kind, language)]
        stale = check(folder)[0]
        self.assertEqual(stale, [
            f"{name}:{place}" if place[0].isdigit() else f"{name}: {place}"
            for place in expected], what)

    def test_dialogue(self):
        for n, (what, kind, text, expected) in enumerate(DIALOGUE):
            with self.subTest(what):
                self.check(f"dialogue-{n}", what, kind, "en", text, expected,
                           lambda folder: documents.dialogue(folder, RUN))

    def test_program_lists(self):
        for n, case in enumerate(PROGRAM_LISTS):
            with self.subTest(case[0]):
                self.check(f"programs-{n}", *case,
                           lambda folder: documents.listing(folder, PROGRAMS))

    def test_a_program_whose_session_no_document_shows(self):
        folder = os.path.join(FOLDER, "one-session")
        path, _ = write(folder, "markdown", DIALOGUE[0][2])
        documents.DOCUMENTS = [(path, "markdown", "en")]
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed):
            status = documents.main(["documents.py", "dialogue", folder, CRLF]
                                    + [f"{p}={PATHS[p]}" for p in PROGRAMS]
                                    + ["--"] + LAUNCHER)
        others = [p for p in PROGRAMS if p != "grade-class"]
        self.assertEqual((status, printed.getvalue()), (1, "".join(
            f"no document shows a session of {p}\n" for p in others)
            + f"1 sessions, results and quotes of the dialogue checked, "
            f"{len(others)} stale\n"))

    def test_escape_unknown(self):
        folder = os.path.join(FOLDER, "escape")
        path, _ = write(folder, "mdoc", ".Dq \\(xa\n")
        documents.DOCUMENTS = [(path, "mdoc", "en")]
        with self.assertRaises(SystemExit) as raised:
            documents.dialogue(folder, RUN)
        self.assertEqual(str(raised.exception), "grade-class.1:1: the escape "
                         "\\(xa is not one that documents.py knows")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
