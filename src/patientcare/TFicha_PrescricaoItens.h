#pragma once

#include "data/Query.h"
#include "patientcare/PrescricaoComum.h"
#include "patientcare/TextosPrescricao.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>
#include <QDateTime>

#include <vector>

class TDados;
class Transaction;

// The pharmacy's picking copy of a prescription (portrait A4): its diet, intravenous solutions
// and medication lines without the hour grid, then the components of the prescribed kits the
// pharmacy dispenses, with the quantity for the day. Reads the main database only.
//
// One instance serves the whole run (the program's hook in reportkit/RelatoriosPrescricao.h);
// each print names its prescription and is laid out from scratch.
//
//   TFicha_PrescricaoItens itens(sgbd.TransFatura(), &dados);
//   if (itens.Abre(QStringLiteral("1520")))
//       ReportDocument doc = itens.prepare();
class TFicha_PrescricaoItens : public Report {
public:
    explicit TFicha_PrescricaoItens(Transaction &fatura, TDados *dados = nullptr);

    Query NotaMed, NotaMedDieta, NotaMed12, NotaMed2, Itens;

    // Names the prescription to print; a text that is not a whole number is refused with a
    // message and false.
    bool Abre(const QString &prescricao);

    // ---- what the last layout computed
    struct Linha {
        int numero = 0;
        QString texto;
        bool suspenso = false;
        bool regraTopo = true;
    };
    struct Item {
        QString codigo;
        QString texto;
        int quantidade = 0;
    };
    const std::vector<Linha> &Dieta() const { return m_dieta; }
    const std::vector<Linha> &Solucoes() const { return m_solucoes; }
    const std::vector<Linha> &Medicacoes() const { return m_medicacoes; }
    const std::vector<Item> &ItensIndividuais() const { return m_itens; }
    QString Justificativas() const { return m_justificativas; }
    QString Titulo() const { return m_titulo; }
    QString Leito() const { return m_leito; }

private:
    struct Dados {
        bool existe = false;
        QString numero;
        int codigocps = 0;
        QString nome;
        QDate nascimento, admissao;
        QDateTime dataHora, validade;
        int idade = 0;
        bool titulosSecao = true;
        QString digitador, impresso;
    };

    void montaBandas();
    ReportBand &secao(MemoryRowSource &fonte, const QString &titulo, bool sempre);
    void preparaDados();
    void leSecoes();
    void fecha();

    Transaction &m_fatura;
    Dados m_d;
    QString m_numero;
    QString m_titulo, m_leito, m_justificativas;
    std::vector<Linha> m_dieta, m_solucoes, m_medicacoes;
    std::vector<Item> m_itens;
    MemoryRowSource m_fonteDieta{{QStringLiteral("TEXTO"), QStringLiteral("SUSPENSO"), QStringLiteral("REGRA")}};
    MemoryRowSource m_fonteSolucoes{{QStringLiteral("TEXTO"), QStringLiteral("SUSPENSO"), QStringLiteral("REGRA")}};
    MemoryRowSource m_fonteMedicacoes{{QStringLiteral("TEXTO"), QStringLiteral("SUSPENSO"), QStringLiteral("REGRA")}};
    MemoryRowSource m_fonteItens{{QStringLiteral("CODIGO"), QStringLiteral("TEXTO"), QStringLiteral("QUANTIDADE")}};
    PrescricaoComum::TrocaEmpresa m_empresa;
    MobiliaRelatorio m_mobilia;
};
