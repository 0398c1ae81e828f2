qst_deliver_message = 0
qst_clear_bandit_camp = 1
qst_escort_caravan = 2
qst_tutorial = 3
