#pragma once
// The watchers' rules, called by the game frame at their steps.
void EnemiesGaze(bool& nobodySees);       // every enemy over all squares; drains on a drain tick
void MeaniesGaze(bool& nobodySees);       // the meanies' gaze at the player
void TurnEnemiesAndMeanies(int turnSpeed); // the ones not busy turn; meanies sound
