"""The 10 000-key flood shared by the interactive presenters' flood tests: key tokens as
quorbel-replay takes them, from the title screen through the editor into play, without Q."""
import random

FLOOD_LENGTH = 10_000


def flood_tokens(seed=10_000):
    """"3" opens the editor (no clock involved, unlike the random setup), then a seeded mix:
    arrows, Enter, Escape (leaves the editor, then restarts play) and keys that do nothing."""
    generator = random.Random(seed)
    choices = ["Up", "Down", "Left", "Right", "Enter", "Enter", "Esc", "x", "1", "2"]
    return ["3"] + [generator.choice(choices) for _ in range(FLOOD_LENGTH - 1)]
