#include "ui/phrase_app.h"

int main(int argc, char** argv) {
  CPhraseApp application;
  return application.Run(argc, argv);
}
