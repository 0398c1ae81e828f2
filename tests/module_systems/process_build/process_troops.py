from module_troops import *

def save_troops():
  file = open("troops.txt", "w")
  file.write("troopsfile version 2\n%d " % len(troops))
  for troop in troops:
    file.write("\n%s %s %s %s %d %d %d %d %d %d\n  " % (troop[0], troop[1], troop[2], troop[11], troop[3], troop[4], troop[5], troop[6], 0, 0))
    for inventory_item in troop[7]:
      file.write("%d 0 " % inventory_item)
    for i in range(64 - len(troop[7])):
      file.write("-1 0 ")
    file.write("\n")
  file.close()

save_troops()
