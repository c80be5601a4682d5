// The exit screen's tab "Aprazamento", right after "Prescrição Médica" and shown with it. Rules
// live in AprazamentoPrescricao and, for the exit made from the doses, PrescricoesSaida.

#include "issuing/TCad_SaidaWindow.h"

#include "documento/AprazamentoPrescricao.h"
#include "documento/AprazamentoWindow.h"
#include "issuing/TCad_Saida.h"

#include <QTabWidget>

void TCad_SaidaWindow::instalaAprazamento(QTabWidget *paginas, QWidget *prescricao)
{
    TCad_Saida &l = *m_logica;
    AprazamentoWindow::Botoes b;
    b.consultar = QStringLiteral("&Processar Consulta");
    b.itens = QStringLiteral("&Itens da Prescrição");
    b.gerar = QStringLiteral("&Gerar Saida");
    b.rodape = AprazamentoPrescricao::Rodape();
    b.itensClick = [&l] { l.Prescricoes.BitBtn9Click(); };
    b.gerarClick = [&l] { l.Prescricoes.BitBtn10Click(); };
    auto *aba = new AprazamentoWindow(l.Aprazamento(), b, paginas);
    const int indice = paginas->insertTab(paginas->indexOf(prescricao) + 1, aba, QStringLiteral("Aprazamento"));
    paginas->setTabVisible(indice, l.GrupoPacienteVisivel);
}
