#!/usr/bin/env python3
"""Validates every JSON report under a folder against the report schema.

Usage: validate_reports.py SCHEMA FOLDER. Fails when a report does not match, or when the folder
holds none: a check of nothing would pass whatever the program wrote.
"""
import json
import pathlib
import sys

import jsonschema


def main() -> int:
    schema_path, folder = sys.argv[1], pathlib.Path(sys.argv[2])
    schema = json.loads(pathlib.Path(schema_path).read_text(encoding="utf-8"))
    validator_class = jsonschema.validators.validator_for(schema)
    validator_class.check_schema(schema)
    validator = validator_class(schema)
    reports = sorted(folder.rglob("*.json"))
    if not reports:
        print(f"no reports under {folder}", file=sys.stderr)
        return 1
    failed = 0
    for report in reports:
        try:
            document = json.loads(report.read_text(encoding="utf-8"))
        except (OSError, ValueError) as error:
            print(f"{report}: not a JSON document: {error}", file=sys.stderr)
            failed += 1
            continue
        for error in validator.iter_errors(document):
            path = "/".join(str(part) for part in error.absolute_path)
            print(f"{report}: at /{path}: {error.message}", file=sys.stderr)
            failed += 1
    print(f"{len(reports)} reports checked, {failed} faults")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
