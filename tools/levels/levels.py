#!/usr/bin/env python3
"""The authored boards of levels 2 and up, and the writer of their asset files.

Level 1 (the tutorial) is kept by hand in assets/Levels. Boards are in the notation of board.py:
shelves per column and stickmen per column, both front row first. Most started as candidates of
generate.py and were kept for how they play; notes say what each level is meant to teach.

    python3 tools/levels/levels.py            # check the table
    python3 tools/levels/levels.py --write    # write assets/Levels/Level N.json
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from board import STICKMAN, Level, Stage, CatalogNames, Dump  # noqa: E402

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# A small board shown beside the played one; it is built, never played.
SIDE_STAGE = {
    9: Stage(top=[["RRR"], ["BBB"]], bottom=["R", "B"]),
    17: Stage(top=[["KKK", "YYY"], ["DDD"]], bottom=["KY", "D"]),
    36: Stage(top=[["EEE"], ["PPP", "OOO"]], bottom=["E", "PO"]),
}

LEVELS = [
    Level(2, "Normal", [Stage(top=[["RRR"], ["OOO", "GGG"], ["OOO"]],
                              bottom=["O", "RO", "G"])],
          note="one shelf behind another: the green shelf comes forward once the oranges are gone"),
    Level(3, "Normal", [Stage(top=[["BBB", "BRB"], ["OOO"], ["GGG", "RBR"]],
                              bottom=["G", "OB", "BR"])],
          note="BLUE arrives; the first mixed shelves"),
    Level(4, "Normal", [Stage(top=[["OOO", "BBB"], ["RBR", "BRB"], ["GGR", "RGR"]],
                              bottom=["BR", "OR", "BG"])],
          note="red and blue share shelves"),
    Level(5, "Hard", [Stage(top=[["ROO", "BGO"], ["RGR", "OOB", "BBB"], ["GGR", "GOR", "BGR"]],
                            bottom=["GGR", "R", "O", "BOB"])],
          note="first hard level: most shelves are mixed"),
    Level(6, "Normal", [Stage(top=[["OOO", "BYB", "YYY"], ["YRY", "RRR", "GBO"], ["OGO", "GRR"]],
                              bottom=["RGR", "BOY", "Y", "O"])],
          note="YELLOW arrives; a careless order can now fill the slots"),
    Level(7, "Normal", [Stage(top=[["GRG", "GBG", "BBB"], ["YGO", "ROY"], ["RYR", "OGB"], ["RYR", "YYB"]],
                              bottom=["YY", "GRG", "RB", "OB"])],
          note="four shelf columns"),
    Level(8, "Normal", [Stage(top=[["RRY"], ["YOY", "GGG", "BBB"], ["GRP", "PPP", "BBB"], ["GGY", "PYP", "OYO"]],
                              bottom=["OGP", "PR", "YB", "GYB"])],
          note="PURPLE arrives"),
    Level(9, "Normal", [Stage(top=[["RRR", "YYY", "RGB"], ["PPP", "ORG"], ["BBB", "PPP", "RBO"], ["OOG", "OBO"]],
                              bottom=["PRO", "RPG", "B", "YOB"]), SIDE_STAGE[9]],
          note="a second stage stands beside the board"),
    Level(10, "Hard", [Stage(top=[["GBY", "ORB", "GYG"], ["OBP", "YGY", "RBO"], ["PPP", "PBP", "OGO"],
                                  ["RYR", "OBR", "RYG"]],
                             bottom=["YOP", "PY", "ORB", "GG", "RB"])],
          note="five stickman columns and hardly a tidy shelf"),
    Level(11, "Normal", [Stage(top=[["BBB", "RBB"], ["GKG", "YYY", "KKR"], ["RRB", "GKK", "YYY"], ["RPP", "OOO", "RPK"]],
                               bottom=["KBK", "RYR", "GB", "POY"])],
          note="PINK arrives, first in line"),
    Level(12, "Normal", [Stage(top=[["YYY", "OKO"], ["KKK", "RGG", "GYY", "RYG"], ["KKO", "RBB"],
                                    ["BRG", "RGR", "BBB", "OOO"]],
                               bottom=["YO", "GOR", "RBG", "KYKB"])],
          note="four shelves deep and four stickmen deep; the slots get tight"),
    Level(13, "Normal", [Stage(top=[["BRY", "PNN", "NNP"], ["ROO", "RRG", "BYB"], ["RKK", "ORK", "YGG"],
                                    ["PPP", "BBB", "NNP"]],
                               bottom=["R", "OKP", "RP", "BGN", "YNB"])],
          note="BROWN arrives"),
    Level(14, "VeryHard", [Stage(top=[["RRR", "NBY", "NOO", "GPY"], ["PBP", "YPB"], ["PNO", "OGO", "NBG", "RRR"],
                                      ["NNY", "BYY", "GGG", "BOP"]],
                                 bottom=["GYPO", "GOBP", "N", "RYN", "RB"])],
          note="the first very hard board: one of the five first taps already loses"),
    Level(15, "Hard", [Stage(top=[["BBB", "NKK", "YGG", "RNR"], ["GGG", "YOK", "OOO", "KBB"], ["NRG", "RRK"],
                                  ["BKN", "NOO", "NYR", "YYY"]],
                             bottom=["NRBY", "GROB", "Y", "GKKO", "N"])],
          note="tight with four slots (two of five first taps lose); the fifth slot, bought with "
               "coins, leaves room to wait"),
    Level(16, "Normal", [Stage(top=[["DDD", "ORR", "DDD", "BOO"], ["YYY", "GGG"], ["OPP", "RRR", "ROP"],
                                    ["PBP", "OBB", "PBB", "DDD"]],
                               bottom=["DDD", "RBO", "PGR", "OB", "PY"])],
          note="DARKBLUE arrives, three of them in one column"),
    Level(17, "Normal", [Stage(top=[["KKK", "OOO", "BBB"], ["RRR", "YYY"], ["DDD", "DDN", "ORR", "YYD"],
                                    ["BBB", "ORO", "NNY", "KKK"]],
                               bottom=["RYR", "NK", "BOK", "YB", "ODD"]), SIDE_STAGE[17]],
          note="a breather with a second stage beside it"),
    Level(18, "Normal", [Stage(top=[["EEE", "DDD", "REE", "DGD"], ["DGG", "ERR", "RRR", "BBB"], ["POO", "GGG", "EPE"],
                                    ["BBB", "PPP", "POE"]],
                               bottom=["DERR", "G", "BEG", "PB", "DOPE"])],
          note="DARKGREEN arrives beside green and dark blue"),
    Level(19, "VeryHard", [Stage(top=[["PPE", "REE", "RRR", "YEP"], ["GBG", "GGY", "KKK", "GBR"],
                                      ["OOB", "OBO", "RBB", "KGP"], ["OOE", "YYY", "PPY", "KKE"]],
                                 bottom=["R", "EK", "YR", "GOKB", "EGP", "YPBO"])],
          note="six columns and sixteen stickmen; half the first taps lose"),
    Level(20, "Hard", [Stage(top=[["BNO", "BBD", "YYY", "PPP"], ["NNO", "DKK", "BPP", "DNN"], ["KKK", "PBB", "RRR", "OYN"],
                                  ["YOY", "RKR", "ODR", "ODD"]],
                             bottom=["KNDN", "KB", "RROY", "YB", "DOPP"])],
          note="the last board without obstacles: every shelf full"),
    Level(21, "Normal", [Stage(top=[["RGR", "GGY", "BBB"], ["GRG", "OOB", "OBB"], ["OOO", "YGY"], ["RRR", "YYY"]],
                               bottom=["OR", "B>B", "Y<OY", "GRG"])],
          note="chained stickmen: one pair in front, taken together into two slots"),
    Level(22, "Normal", [Stage(top=[["PPP", "NBB", "BBB"], ["KKK", "GRR"], ["PPP", "NBN", "GGG"], ["RRR", "GRG", "KKK"]],
                               bottom=["KPB", "N>K>", "R<R<", "GG", "PB"])],
          note="two pairs one behind the other: a pair only steps forward as a whole"),
    Level(23, "Normal", [Stage(top=[["BEE", "BBE", "KKK"], ["EYY", "BBB", "OOO"], ["RRR", "OOO", "YEY"], ["RRR", "YEY"]],
                               bottom=["K~Y", "BBR", "YOO", "ERE"])],
          note="iced stickmen: the pink one thaws after three taps elsewhere"),
    Level(24, "Normal", [Stage(top=[["NNN", "PPP", "DBB"], ["BRD", "NNN", "DGB"], ["PRP", "GGD", "DGG"],
                                    ["RPR", "BDB", "RGR"]],
                               bottom=["P~RD", "DNN", "BG", "P~", "RGB"])],
          note="two iced stickmen in front; one column stands still until its front thaws"),
    Level(25, "Hard", [Stage(top=[["YYO", "GEG", "KKK", "RRR"], ["KGK", "KEY"], ["EOG", "OOE", "RRR"],
                                  ["EEG", "OYO", "YGY"]],
                             bottom=["YG?", "OKR", "RE?", "YEO", "KG?"])],
          note="hidden stickmen show their colour only when they reach the front"),
    Level(26, "Normal", [Stage(top=[["*OOO", "OPO", "YBB"], ["RRR", "BYP"], ["YYY", "PPO", "RBB"], ["GGG", "PPY", "RBR"]],
                               bottom=["OPO", "YBP", "GYR", "BR"])],
          note="a chained shelf: the oranges wait for three taps"),
    Level(27, "Normal", [Stage(top=[["RRR", "*NPK", "DDD"], ["OOO", "NDD", "DOO"], ["KKK", "NPP", "NKK"],
                                    ["*PPP", "ONN", "RRR"]],
                               bottom=["KKN", "RDO", "PN", "RO", "DP"])],
          note="two chained shelves, one of them arriving from behind"),
    Level(28, "Normal", [Stage(top=[["KKK", "?RRR", "EBB"], ["BYE", "KKK", "?EGB", "RYR"], ["GGE", "EGG", "YRY", "BEB"],
                                    ["YGY"]],
                               bottom=["RYE", "EKK", "BG", "R", "YGB"])],
          note="hidden shelves uncover their items at the front"),
    Level(29, "Normal", [Stage(top=[["PPG", "POO", "OPP"], ["DDD", "RGG", "OGG", "YYY"], ["POO", "RBR", "BBR"],
                                    ["RRG", "BBB", "DDD"]],
                               bottom=["R>B", "O<P", "ORP", "DDGY", "GB~"])],
          note="a chained pair and an iced stickman on one board"),
    Level(30, "Hard", [Stage(top=[["YYY", "KRK", "EOE", "ERE"], ["RKR", "NBN", "KER", "NBB"], ["NBN", "NYB"],
                                  ["*KRK", "OEO", "OOO", "YYB"]],
                             bottom=["KY?RK", "Y>NR", "O<NB", "E", "EO?B"])],
          note="a pair, hidden stickmen and a chained shelf together"),
    Level(31, "Normal", [Stage(top=[["PYR", "YRY", "?KKK"], ["GGG", "BBP", "RRR"], ["NNN", "GRP", "GPG", "PPB"],
                                    ["BBK", "YYY", "KKB"]],
                               bottom=["P", "N~KY", "RR~", "GBGY", "PBK"])],
          note="ice in front and behind, and a covered shelf"),
    Level(32, "VeryHard", [Stage(top=[["KDK", "PPE", "DPK", "EDO"], ["GGG", "RRR", "KEK", "OOO"], ["*ROR", "GDK", "GDD"],
                                      ["GRE", "EEO", "PPP"]],
                                 bottom=["RE~", "KGO", "P", "D>P>OD", "K<G<", "RE"])],
          note="two stacked pairs, ice and a chained shelf; every careless game is lost"),
    Level(33, "Normal", [Stage(top=[["BYY", "NRR", "NYN"], ["NKE", "REE", "EEE", "KKB"], ["KKN", "RRR", "YYN"],
                                    ["KBB", "?OOO", "?BBY", "OOO"]],
                               bottom=["YB", "NO?", "NRO?", "EEK>Y", "RKB<"])],
          note="hidden stickmen, hidden shelves and a pair at the back"),
    Level(34, "Normal", [Stage(top=[["YDD", "ERG", "YGD", "PPD"], ["GEE", "PPP", "YDD", "RRG"], ["OOO", "EEE", "*OOO", "YYY"],
                                    ["*GGP", "RRR"]],
                               bottom=["YD", "D~P", "E~RRO", "GO", "EGPY"])],
          note="ice and chained shelves count the same taps"),
    Level(35, "Hard", [Stage(top=[["NNK", "RBR", "BGG", "KKG"], ["YYY", "KGG", "DRD", "YOO"], ["DBR", "?YYO", "KKB"],
                                  ["BRR", "OOO", "NGB", "NNN"]],
                             bottom=["Y>", "B<N", "N>KR", "O<GD?O", "GY", "RKB?"])],
          note="six columns with two pairs and hidden stickmen: no greedy order wins"),
    Level(36, "Normal", [Stage(top=[["OOO", "EPY", "RRR", "BOP"], ["PBP", "YPY"], ["KEK", "*BYB", "YBY", "POO"],
                                    ["RRR", "EEE", "KKK", "KBE"]],
                               bottom=["E>Y~PO", "E<OBP", "K", "RYK", "RB"]), SIDE_STAGE[36]],
          note="a lighter mixed board, with a second stage beside it"),
    Level(37, "Normal", [Stage(top=[["YYY", "RRR", "PGP", "*NNN"], ["GDG", "DKG", "RRR", "NNN"], ["BBB", "GGP", "PDP"],
                                    ["BBB", "DPD", "KKD", "YYY"]],
                               bottom=["R>Y", "D<GPP", "N", "B~Y~N", "B~K", "GRD"])],
          note="three iced stickmen thaw while a pair waits; the chained shelf comes last"),
    Level(38, "VeryHard", [Stage(top=[["PRP", "DDD", "*DPE", "YER"], ["RPB", "GRG", "OOB", "RYE"], ["BBB", "GGD", "YEE", "GYY"],
                                      ["PYP", "?OOO", "GOB", "DER"]],
                                 bottom=["P>DD", "Y<O?PG", "B", "R>OB", "G<Y~", "ER?E"])],
          note="every obstacle at once; two of the four first taps lose"),
    Level(39, "Normal", [Stage(top=[["OEE", "BBB", "?YYY", "ORO"], ["GGG", "OOO", "EEE", "RRR"], ["YYY", "KNN", "KKK", "?BKB"],
                                    ["RER", "NNN", "BNK"]],
                               bottom=["EY?N", "N>EK", "B<", "O>K>", "O<Y<", "GRRB"])],
          note="three pairs and covered shelves, but tidy shelves: a breather before the finale"),
    Level(40, "Hard", [Stage(top=[["YPY", "NNO", "GGG", "RNN"], ["GRG", "KKK", "PPN", "KNK"], ["POP", "?YYR", "OYR", "BBB"],
                                  ["*GOO", "BBB", "KRR", "YPO"]],
                             bottom=["KGG>", "R~B?N<", "P", "OO>KB", "RY<N", "Y~P?"])],
          note="the finale: every obstacle, sixteen stickmen, every shelf full"),
]


def ByNumber():
    return {level.number: level for level in LEVELS}


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--write", action="store_true", help="write the asset files")
    p.add_argument("--assets", default=os.path.join(REPO, "assets"))
    p.add_argument("--level", type=int, action="append", help="only these levels")
    cfg = p.parse_args()
    names = CatalogNames(cfg.assets)
    bad = 0
    numbers = [level.number for level in LEVELS]
    if numbers != list(range(2, 2 + len(numbers))):
        print("the table must list levels 2, 3, ... in order")
        return 1
    for level in LEVELS:
        if cfg.level and level.number not in cfg.level:
            continue
        for i, stage in enumerate(level.stages):
            for problem in stage.Problems():
                print("level %d, stage %d: %s" % (level.number, i, problem))
                bad += 1
            if len(stage.bottom) > 6 or len(stage.top) > 4 or max(len(c) for c in stage.top) > 4 or \
                    max(len(STICKMAN.findall(c)) for c in stage.bottom) > 5:
                print("level %d, stage %d: larger than the screen allows" % (level.number, i))
                bad += 1
        if cfg.write and not bad:
            path = os.path.join(cfg.assets, "Levels", "Level %d.json" % level.number)
            with open(path, "w") as f:
                f.write(Dump(level.Asset(names)))
    print("%d levels, %d problems" % (len(LEVELS), bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
