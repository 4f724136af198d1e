#!/usr/bin/env python3
"""Reads CMakePresets.json for .ci/run, without CMake (which may not be
installed yet when the list of steps is made):
  presets.py workflows            each workflow preset whose configure preset
                                  is offered on this host, a line each
  presets.py workflows-of NAME... each workflow preset whose configure preset
                                  is one of NAME (as CMake lists them)
  presets.py no-tests             every test preset errs when it finds no test,
                                  and every workflow preset has a test step
A preset is offered when it is not hidden and its condition, its own or
else inherited, holds; this reads the conditions CMakePresets.json uses and
stops on any other."""
import json
import platform
import sys

presets = json.load(open("CMakePresets.json", encoding="utf-8"))
MACROS = {"${hostSystemName}": platform.system()}


def value(text):
    for macro, replacement in MACROS.items():
        text = text.replace(macro, replacement)
    if "$" in text:
        sys.exit(f"CMakePresets.json: a condition reads {text}, which this script does not know")
    return text


def holds(condition):
    kind = condition["type"]
    if kind == "const":
        return condition["value"]
    if kind in ("equals", "notEquals"):
        return (value(condition["lhs"]) == value(condition["rhs"])) == (kind == "equals")
    if kind == "not":
        return not holds(condition["condition"])
    if kind in ("anyOf", "allOf"):
        results = [holds(c) for c in condition["conditions"]]
        return any(results) if kind == "anyOf" else all(results)
    sys.exit(f"CMakePresets.json: a condition of type {kind}, which this script does not know")


def field(kind, name, *keys):
    """A preset's field, its own or else inherited, in the order it inherits
    (CMake merges a preset's objects with its parents' key by key)."""
    preset = next(p for p in presets[kind] if p["name"] == name)
    found = preset
    for key in keys:
        found = found.get(key) if isinstance(found, dict) else None
    if found is not None:
        return found
    inherits = preset.get("inherits", [])
    for parent in [inherits] if isinstance(inherits, str) else inherits:
        found = field(kind, parent, *keys)
        if found is not None:
            return found
    return None


def offered(name):
    preset = next(p for p in presets["configurePresets"] if p["name"] == name)
    condition = field("configurePresets", name, "condition")
    return not preset.get("hidden") and (condition is None or holds(condition))


def workflows(configures):
    return [w["name"] for w in presets["workflowPresets"] if w["steps"][0]["name"] in configures]


if sys.argv[1:] == ["workflows"]:
    print("\n".join(workflows([p["name"] for p in presets["configurePresets"] if offered(p["name"])])))
elif sys.argv[1:2] == ["workflows-of"]:
    print("\n".join(workflows(sys.argv[2:])))
elif sys.argv[1:] == ["no-tests"]:
    for preset in presets["testPresets"]:
        if preset.get("hidden"):
            continue
        action = field("testPresets", preset["name"], "execution", "noTestsAction")
        if action != "error":
            sys.exit(f"CMakePresets.json: the test preset {preset['name']} does not fail when it finds no test"
                     ' ("execution": {"noTestsAction": "error"})')
    for preset in presets["workflowPresets"]:
        if not any(step["type"] == "test" for step in preset["steps"]):
            sys.exit(f"CMakePresets.json: the workflow preset {preset['name']} has no test step")
    print("CMakePresets.json: every test preset fails when it finds no test, every workflow preset tests")
else:
    sys.exit(__doc__)
