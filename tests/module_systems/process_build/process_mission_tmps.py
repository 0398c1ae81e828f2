from module_mission_templates import *
from process_operations import *

def save_triggers(file, triggers):
  file.write("%d\n" % len(triggers))
  for trigger in triggers:
    file.write("%f %f %f " % (trigger[0], trigger[1], trigger[2]))
    save_statement_block(file, 0, 1, trigger[3])
    save_statement_block(file, 0, 1, trigger[4])
    file.write("\n")
