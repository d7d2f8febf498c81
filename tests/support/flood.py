"""The 10 000-key flood shared by the interactive presenters' flood tests: key tokens as
quorbel-replay takes them, from the title screen through the editor into play, without Q."""
import random

FLOOD_LENGTH = 10_000
CHARACTER_KEYS = ["x", "1", "2"]
OTHER_KEYS = ["Up", "Down", "Left", "Right", "Enter", "Enter", "Esc"]


def flood_tokens(seed=10_000):
    """"3" opens the editor (no clock involved, unlike the random setup), then a seeded mix of
    arrows, Enter, Escape (leaves the editor, then restarts play) and keys that do nothing.
    Escape is never followed directly by a character key: a terminal reads the two bytes as
    Alt with that key, whichever presenter reads them."""
    generator = random.Random(seed)
    tokens = ["3"]
    while len(tokens) < FLOOD_LENGTH:
        choices = OTHER_KEYS if tokens[-1] == "Esc" else OTHER_KEYS + CHARACTER_KEYS
        tokens.append(generator.choice(choices))
    return tokens


if __name__ == "__main__":
    print("\n".join(flood_tokens()))
