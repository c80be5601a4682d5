/*
 * Builds a scenario in the fatura database and runs a TCad_Saida over it. The writing helpers
 * chain by key: kit() and atendimento() give numbers that linha() and prescricao() take, and the
 * line number from linha() is what marca() reads back. tela() then makes the exit core with a
 * filter that finds those rows, and converte() lists, locates and double-clicks one part. The
 * viewer hook reads ccustoEscolhido and confirma while the double-click runs, so a case sets them
 * beforehand; vistas and impressas collect what was viewed and printed.
 */
#pragma once

// Prescriptions of the main database as the clinical system writes them (kits, headers, lines
// with parts and marks, attendances with wards) and the exit's data core that lists and converts
// them; the viewer is answered by the test: it activates, takes the chosen cost centre and
// confirms unless told not to.

#include "AmbienteItensSaida.h"

#include "documento/TMostraPrescricao.h"
#include "support/ComandosSql.h"

#include <QTimer>

// Written by prescricao() into the header and used by tela() as both ends of the filter, so the
// two must stay the same day for a prescription to be listed.
inline const QDate Dia(2031, 5, 10);

class PrescricaoSaida : public ItensSaidaTest {
protected:
    void SetUp() override
    {
        ItensSaidaTest::SetUp();
        // Must come before the loop: it fills p1 and p2, which are 0 until then.
        produtosLivres(p1, p2);
        for (qint64 p : {p1, p2}) {
            executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET MULTIDOSE = 'N', ALTAVIGILANCIA = 'N' WHERE NUMERO = :P"),
                    {{QStringLiteral("P"), p}});
            // The product lives in two databases, so its number and name are copied to MATMED;
            // MATCHING updates the row when the demo already has that number.
            executa(a.dbs.fatura(), QStringLiteral("UPDATE OR INSERT INTO MATMED (CODIGOMM, A_NOME) VALUES (:P, :N) MATCHING (CODIGOMM)"),
                   {{QStringLiteral("P"), p}, {QStringLiteral("N"), nomeProduto(p)}});
        }
        // The hook is static while the lambda holds this fixture, so TearDown must clear it before
        // the fixture goes.
        TMostraPrescricao::MostraJanela = [this](TMostraPrescricao &v) {
            v.FormActivate();
            if (!ccustoEscolhido.isNull())
                v.CCusto = ccustoEscolhido;
            // Recorded before the answer, so a viewing that is then declined still counts.
            vistas.push_back(v.NotaMed2.recordCount());
            return confirma && v.BitBtn1Click();
        };
    }
    void TearDown() override
    {
        TMostraPrescricao::MostraJanela = nullptr;
        ItensSaidaTest::TearDown();
    }

    int kit(const std::vector<std::pair<qint64, int>> &itens, const QString &unitario = QStringLiteral("N"))
    {
        const int k = executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, UNITARIO, ATIVO) VALUES (0, 'KIT TESTE', :U, 'S') "
                                            "RETURNING PACOTE"),
                             {{QStringLiteral("U"), unitario}})
                          .toInt();
        for (const auto &[produto, quantidade] : itens)
            executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE2 (INDICE, PACOTE, CODIGO, QUANTIDADE, DISPENSAR) VALUES (0, :K, :P, :Q, 'S')"),
                   {{QStringLiteral("K"), k}, {QStringLiteral("P"), produto}, {QStringLiteral("Q"), quantidade}});
        return k;
    }

    // Hides the base's one-argument version, so the call inside must stay qualified: unqualified
    // it would call itself without end. A null `ala` writes no stay.
    qint64 atendimento(int plano, QVariant ala = {})
    {
        const qint64 cps = AmbienteSaida::atendimento(plano);
        if (!ala.isNull())
            executa(a.dbs.fatura(), QStringLiteral("INSERT INTO INTER4 (INTER4NO, CODIGOINT, A_ALA, LEITO, DATA, HORA) VALUES (0, :C, :A, NULL, :D, :D)"),
                   {{QStringLiteral("C"), cps}, {QStringLiteral("A"), ala}, {QStringLiteral("D"), Dia.startOfDay()}});
        return cps;
    }

    qint64 prescricao(qint64 cps, const QString &impresso = QStringLiteral("S"), int minuto = 0)
    {
        return executa(a.dbs.fatura(), QStringLiteral("INSERT INTO NOTAMED (A_NOTAMED, CODIGOCPS, DATAHORA, IMPRESSO) VALUES (0, :C, :D, :I) "
                                     "RETURNING A_NOTAMED"),
                      {{QStringLiteral("C"), cps}, {QStringLiteral("D"), QDateTime(Dia, QTime(9, minuto))},
                       {QStringLiteral("I"), impresso}})
            .toLongLong();
    }

    // The QVariant members can be set to null to store NULL. Cases name the members they change,
    // which C++ accepts only in the order declared here.
    struct Linha {
        int kit = 0;
        QVariant parcela = 1;
        QVariant quantidade = 1;
        QString posologia = QStringLiteral("24/24 h");
        QVariant numeroref{};
        QVariant seNecessario{};
        QVariant suspenso{};
    };
    qint64 linha(qint64 n, const Linha &l)
    {
        return executa(a.dbs.fatura(), QStringLiteral("INSERT INTO NOTAMED2 (SEQUENCIA, A_NOTAMED, PARCELA, A_KITS, MEDICAMENT, QUANTIDADE, POSOLOGIA, "
                                     "NUMEROREF, SENECESSARIO, SUSPENSO) VALUES (0, :N, :PARTE, :K, 'ITEM', :Q, :POS, :REF, :SN, :SUS) "
                                     "RETURNING SEQUENCIA"),
                      {{QStringLiteral("N"), n}, {QStringLiteral("PARTE"), l.parcela}, {QStringLiteral("K"), l.kit},
                       {QStringLiteral("Q"), l.quantidade}, {QStringLiteral("POS"), l.posologia},
                       {QStringLiteral("REF"), l.numeroref}, {QStringLiteral("SN"), l.seNecessario},
                       {QStringLiteral("SUS"), l.suspenso}})
            .toLongLong();
    }

    QVariant marca(qint64 sequencia)
    {
        return le(a.dbs.fatura(), QStringLiteral("SELECT NUMEROREF FROM NOTAMED2 WHERE SEQUENCIA = :S"),
                  {{QStringLiteral("S"), sequencia}});
    }

    // abre() replaces the exit core, so a reference from an earlier tela() is dead after this
    // call.
    TCad_Saida &tela()
    {
        TCad_Saida &s = abre();
        s.Config.DISPENSAQUANTTOTAL = QStringLiteral("N");
        s.Prescricoes.FiltroPrescricao = {};
        s.Prescricoes.FiltroPrescricao.de = Dia;
        s.Prescricoes.FiltroPrescricao.ate = Dia;
        s.Prescricoes.FiltroPrescricao.dispensadas = true;
        s.Prescricoes.FiltroPrescricao.altas = true;
        s.Prescricoes.FiltroPrescricao.eletivo = s.Prescricoes.FiltroPrescricao.emergencia = false;
        // Stands in for the printer. Prescription 57 asked as an items sheet and sent to print is
        // noted as "57 itens impressora".
        s.Prescricoes.ImprimeFicha = [this](const RelatoriosPrescricao::PedidoPrescricao &p) {
            impressas << p.prescricao + (p.ficha == RelatoriosPrescricao::Ficha::Itens ? QStringLiteral(" itens") : QString())
                             + (p.imprime ? QStringLiteral(" impressora") : QString());
            return impressoraFunciona;
        };
        return s;
    }

    // Double-clicks the listed row of prescription `n` and part `parte`; the new exit's number,
    // or 0 when none is shown.
    qint64 converte(TCad_Saida &s, qint64 n, int parte = 1)
    {
        // The list has one row per part, so prescription and part together find the row. A refusal
        // by SilentAbort is swallowed and leaves the shown exit as it was, which gives 0.
        s.Prescricoes.w_ProcessaClick();
        EXPECT_TRUE(s.Prescricoes.NotaMed.locate(QStringLiteral("A_NOTAMED;PARCELA"), QVariantList{n, parte}));
        const qint64 antes = s.SaidaMostrada();
        try {
            s.Prescricoes.DBGridPDblClick();
        } catch (const SilentAbort &) {
        }
        const qint64 depois = s.SaidaMostrada();
        return depois != antes ? depois : 0;
    }

    std::vector<double> quantidades(qint64 codsaida)
    {
        std::vector<double> v;
        for (const auto &[p, q] : linhas(codsaida))
            v.push_back(q);
        return v;
    }

    qint64 p1 = 0, p2 = 0;
    // Made null, it leaves the viewer with the cost centre it chose itself.
    QVariant ccustoEscolhido = 8;
    bool confirma = true;
    bool impressoraFunciona = true;
    std::vector<int> vistas;
    QStringList impressas;
};
