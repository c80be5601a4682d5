#pragma once

#include <QtGlobal>

#include <functional>

class QWidget;

// The stock screens' patient picker (the bed-occupancy board), which main() installs at
// start-up: the exit, request and return screens ask it for an attendance without knowing the
// screen that answers.
//
//   DefineEscolhaAtendimento(&TOcupLeitoWindow::escolheAtendimento);   // in main()
//   const qint64 atendimento = EscolheAtendimento(this);               // 0: nothing picked
using EscolhaAtendimento = std::function<qint64(QWidget *dono)>;

void DefineEscolhaAtendimento(EscolhaAtendimento escolha);
// The attendance the user picked, or 0 when nothing was picked or no picker is installed.
qint64 EscolheAtendimento(QWidget *dono);
