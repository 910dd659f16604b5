"""Reads /report.csv of the report fixture with Python's own CSV reader, strictly, and checks every
field as typed: names with quotes, commas, markup, a leading "=" and UTF-8."""
import csv
import io
import subprocess
import sys
import urllib.request

HEADER = ["id", "type", "team", "teamName", "minute", "player", "playerOn", "ownGoal", "penalty", "secondYellow"]
HOME = '<b>&"'
AWAY = 'Zoë "Rovers", FC'
EXPECTED = [
    HEADER,
    ["1", "goal", "1", HOME, "23'", '9 O\'Neil, "Jr"', "", "false", "false", "false"],
    # Rows follow the minutes: a red card recorded last at 45' comes before the yellow of 45+2'.
    ["6", "red", "1", HOME, "45'", "5 R. Ed", "", "false", "false", "false"],
    # A spreadsheet would compute a field that starts with "=": the report puts an apostrophe first.
    ["2", "yellow", "2", AWAY, "45+2'", "'=HYPERLINK(\"x\")", "", "false", "false", "false"],
    ["3", "goal", "2", AWAY, "52'", "Zoë", "", "false", "true", "false"],
    ["4", "substitution", "1", HOME, "60'", "7 A. Off", "14 B. On", "false", "false", "false"],
    ["5", "goal", "1", HOME, "90+3'", "", "", "true", "false", "false"],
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
    text = body.decode("utf-8")
    # RFC 4180: every record, the last too, ends with CRLF; quoted fields hold no bare line end here.
    if not text.endswith("\r\n") or text.replace("\r\n", "").count("\n") or text.replace("\r\n", "").count("\r"):
        fail(f"records do not all end with CRLF: {text!r}")
    try:
        rows = list(csv.reader(io.StringIO(text, newline=""), strict=True))
    except csv.Error as error:
        fail(f"not valid CSV: {error}")
    if rows != EXPECTED:
        fail(f"rows {rows!r}, expected {EXPECTED!r}")
    print("report.csv: %d rows as typed" % (len(rows) - 1))


if __name__ == "__main__":
    main(sys.argv[1])
