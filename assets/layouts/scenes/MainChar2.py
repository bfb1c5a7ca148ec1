"""Dad, in a blue shirt."""
from _family import person


def build():
    return person("MainChar2", "mainMenu/dadBody.png", "mainMenu/dadHead.png", "mainMenu/dadHeadBlink.png",
                  "mainMenu/armBlue.png", shoulder_dx=44, shoulder_y=176, neck_y=178)
