"""Reads /report.csv of the report fixture with Python's own CSV reader, strictly, and checks every
field as typed: a UTF-8 byte order mark first, names with quotes, commas, markup, a leading "=" and
UTF-8, a row per event and then a row per shoot-out kick."""
import csv
import io
import subprocess
import sys
import urllib.request

HEADER = ["record", "id", "type", "team", "teamName", "minute", "player", "playerOn", "ownGoal", "penalty",
          "secondYellow", "kick", "result"]
HOME = '<b>&"'
AWAY = 'Zoë "Rovers", FC'
NAMES = {"1": HOME, "2": AWAY}


def event(id_, type_, team, minute, player="", player_on="", own_goal=False, penalty=False, second_yellow=False):
    """One event's row, its kick columns empty."""
    flags = ["true" if flag else "false" for flag in (own_goal, penalty, second_yellow)]
    return ["event", id_, type_, team, NAMES[team], minute, player, player_on, *flags, "", ""]


def kicks(in_turn):
    """The shoot-out's rows: kicks in turn from team 1, each "s" scored and "m" missed."""
    rows, taken = [], {"1": 0, "2": 0}
    for index, kick in enumerate(in_turn):
        team = "1" if index % 2 == 0 else "2"
        taken[team] += 1
        rows.append(["kick", "", "", team, NAMES[team], "", "", "", "", "", "", str(taken[team]),
                     "scored" if kick == "s" else "missed"])
    return rows


EXPECTED = [
    HEADER,
    event("1", "goal", "1", "23'", '9 O\'Neil, "Jr"'),
    # Rows follow the minutes: a red card recorded late at 45' comes before the yellow of 45+2'.
    event("6", "red", "1", "45'", "5 R. Ed"),
    # A spreadsheet would compute a field that starts with "=": the report puts an apostrophe first.
    event("2", "yellow", "2", "45+2'", "'=HYPERLINK(\"x\")"),
    event("3", "goal", "2", "52'", "Zoë", penalty=True),
    event("4", "substitution", "1", "60'", "7 A. Off", "14 B. On"),
    event("5", "goal", "1", "90+3'", own_goal=True),
    event("7", "red", "2", "98'", "'=HYPERLINK(\"x\")", second_yellow=True),
    event("8", "goal", "2", "105+1'", "11 J. Atlético"),
    *kicks("ssmssssmms"),
]


def fail(message):
    print(f"FAILED: {message}")
    sys.exit(1)


def main(fixture_path):
    fixture = subprocess.Popen([fixture_path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        port = int(fixture.stdout.readline())
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/report.csv", timeout=20) as reply:
            content_type = reply.headers["Content-Type"]
            disposition = reply.headers["Content-Disposition"]
            body = reply.read()
    finally:
        fixture.stdin.close()
        code = fixture.wait(timeout=20)
    if code != 0:
        fail(f"the fixture exited with {code}")
    if content_type != "text/csv; charset=utf-8":
        fail(f"Content-Type {content_type!r}")
    if disposition != 'attachment; filename="match-report.csv"':
        fail(f"Content-Disposition {disposition!r}")
    # A spreadsheet reads the table as UTF-8 only after the byte order mark.
    if not body.startswith(b"\xef\xbb\xbf"):
        fail(f"no UTF-8 byte order mark: {body[:8]!r}")
    text = body.decode("utf-8-sig")
    # RFC 4180: every record, the last too, ends with CRLF; quoted fields hold no bare line end here.
    if not text.endswith("\r\n") or text.replace("\r\n", "").count("\n") or text.replace("\r\n", "").count("\r"):
        fail(f"records do not all end with CRLF: {text!r}")
    try:
        rows = list(csv.reader(io.StringIO(text, newline=""), strict=True))
    except csv.Error as error:
        fail(f"not valid CSV: {error}")
    if rows != EXPECTED:
        fail(f"rows {rows!r}, expected {EXPECTED!r}")
    print("report.csv: a byte order mark and %d rows as typed" % (len(rows) - 1))


if __name__ == "__main__":
    main(sys.argv[1])
