# The simulator's character options, driven through the tool itself:
#   -DSIM=kestrane-sim -DSHIPPED=assets/scripts/aiparameters.lua -DSCRATCH=dir
# Explicit defaults play the games of no options; every option reaches the
# seats; in paired mode the characters turn with the candidate; values that
# only hard bargainers read change nothing until the seats bargain hard; bad
# lists are refused.
include(${CMAKE_CURRENT_LIST_DIR}/../shared/expect_run.cmake)

function(sim result)
  execute_process(COMMAND ${SIM} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  set(${result} "${out}" PARENT_SCOPE)
  set(status "${status}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_status expected what)
  if(NOT status EQUAL expected)
    message(FATAL_ERROR "${what}: exit status ${status}, expected ${expected}\n${err}")
  endif()
endfunction()

# Short games (a turn cap), so that the sanitizer build runs them quickly.
set(games --seed 5 --games 2 --players 4 --max-turns 40)
sim(plain ${games})
expect_status(0 "no character options")

sim(defaults ${games} --traits none --risk norisk --planning offensive --bargainer generous
    --expansion horizontal)
expect_status(0 "explicit defaults")
if(NOT defaults STREQUAL plain)
  message(FATAL_ERROR "the default characters given explicitly play other games:\n${defaults}\n${plain}")
endif()

foreach(option "--traits;stingy" "--traits;eager+schemer" "--risk;highrisk"
               "--planning;defensive" "--bargainer;hard" "--expansion;vertical"
               "--bargainer;hard,generous,generous,generous")
  sim(changed ${games} ${option})
  expect_status(0 "${option}")
  if(changed STREQUAL plain)
    message(FATAL_ERROR "${option} changes no game:\n${changed}")
  endif()
endforeach()

# Rotation 1 of a paired seed puts the candidate and the first character at
# seat 2: the same game as that character placed there by hand.
sim(paired --seed 5 --games 1 --players 2 --max-turns 40 --paired --traits stingy,none)
expect_status(0 "paired with characters")
sim(by_hand --seed 5 --games 1 --players 2 --max-turns 40 --traits none,stingy
    --parameters ${SHIPPED} --seat 2)
expect_status(0 "the character placed by hand")
string(REGEX MATCH "game [^\n]*candidate=1" rotated "${paired}")
string(REGEX MATCH "game [^\n]*candidate=1" placed "${by_hand}")
if(rotated STREQUAL "" OR NOT rotated STREQUAL placed)
  message(FATAL_ERROR "the character did not turn with the candidate:\n${paired}\n${by_hand}")
endif()

# Values only hard bargainers read: the same games (exactly a quarter) while
# every seat is generous, other games once every seat bargains hard.
file(READ ${SHIPPED} shipped)
string(REGEX REPLACE "ParOffer03 = [-0-9.]+" "ParOffer03 = 2.5" candidate "${shipped}")
string(REGEX REPLACE "ParReceived03 = [-0-9.]+" "ParReceived03 = 0.3" candidate "${candidate}")
string(REGEX REPLACE "ParEmergency03 = [-0-9.]+" "ParEmergency03 = -3" candidate "${candidate}")
if(candidate STREQUAL shipped)
  message(FATAL_ERROR "the candidate changes no value")
endif()
file(MAKE_DIRECTORY ${SCRATCH})
file(WRITE ${SCRATCH}/hard_candidate.lua "${candidate}")
set(paired_games --paired --seed 5 --games 1 --players 4 --max-turns 40
    --parameters ${SCRATCH}/hard_candidate.lua)
sim(generous ${paired_games})
expect_status(0 "the candidate among generous bargainers")
string(FIND "${generous}" "share=0.2500 interval=[0.2500,0.2500]" at)
if(at EQUAL -1)
  message(FATAL_ERROR "identical games should give exactly a quarter:\n${generous}")
endif()
sim(hard ${paired_games} --bargainer hard)
expect_status(0 "the candidate among hard bargainers")
string(REGEX REPLACE "\ncandidate [^\n]*" "" generous_games "${generous}")
string(REGEX REPLACE "\ncandidate [^\n]*" "" hard_games "${hard}")
if(hard_games STREQUAL generous_games)
  message(FATAL_ERROR "hard bargainers play as generous ones:\n${hard}")
endif()

foreach(bad "--players 3 --bargainer hard,average|--bargainer names 2 entries for 3 players"
            "--traits eager+greedy|--traits: unknown entry \"eager+greedy\" for player 1"
            "--traits eager+|unknown entry"
            "--risk norisk,lowrisk,,highrisk|--risk: unknown entry \"\" for player 3"
            "--expansion|bad argument \"--expansion\"")
  split_case("${bad}" arguments message)
  separate_arguments(arguments UNIX_COMMAND "${arguments}")
  expect_run(2 "${message}" ${SIM} ${arguments})
endforeach()
