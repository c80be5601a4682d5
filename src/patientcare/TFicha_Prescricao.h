#pragma once

#include "data/Query.h"
#include "patientcare/PrescricaoComum.h"
#include "patientcare/TextosPrescricao.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class TDados;
class Transaction;

// The clinical prescription sheet (landscape A4) that the ward and the pharmacy print from a
// prescription of the main database: company header with the attendance's and the
// prescription's barcodes, the patient block with the hour headings, the physician's notes, the
// prescribed items by section, each followed by its twelve hour cells with the nursing marks,
// the nurses who marked them, the prescriber's stamp and signature, and the typist. It reads
// only; nothing is written to any database.
//
// One instance serves the whole run (the program's hook in reportkit/RelatoriosPrescricao.h).
// Each print names its prescription (Abre) and is laid out from scratch: the nurse list, the
// justifications, the risk class, the bed and the company are computed again, and the scanned
// signature a caller loaded is dropped after the print, so nothing of one patient or
// prescriber reaches the next sheet. The attendance printed is always the prescription's own.
//
//   TFicha_Prescricao ficha(sgbd.TransFatura(), sgbd.TransZelva(), &dados);
//   if (ficha.Abre(QStringLiteral("1520")))
//       ReportDocument doc = ficha.prepare();
class TFicha_Prescricao : public Report {
public:
    TFicha_Prescricao(Transaction &fatura, Transaction &zelva, TDados *dados = nullptr);
    ~TFicha_Prescricao();

    // The row groups of the hour grid, in print order.
    enum Grupo {
        Dieta, Monitorizacao, Controles, Oxigenioterapia, Nebulizacao, Ventilacao, Fisioterapia, Solucao,
        Medicacoes, OutrosItens, ExamesPedidos, ExamesCPS6Grupo, QuantidadeGrupos
    };

    Query NotaMed;
    Query NotaMedDieta, NotaMed5, NotaMed4, NotaMed9, NotaMed10, NotaMed8, NotaMed6, NotaMed12, NotaMed2, NotaMed13,
        NotaMed3, ExamesCPS6;
    Query Alergias;

    // Names the prescription to print (its sixth SQL line); a text that is not a whole number is
    // refused with a message and false.
    bool Abre(const QString &prescricao);

    // The exam-request header and its rows, which the callers switch off for their prints.
    ReportBand &QRBand6();
    DataBand &SubDetalheExames();
    // The scanned signature of the summary; off unless the caller loads one for this print.
    void CarregaAssinatura(const QImage &imagem);
    // The closing band of the justifications of suspended medications.
    ReportBand &QRBand9();

    // Wordings of the medication rows that the installation chooses.
    TextosPrescricao::OpcoesMedicacao OpcoesMedicacao;

    int horainicioprescricao = 0;
    int Tam = 0;
    // Users already in the nurse list of this print.
    QStringList ListaMed;

    // ---- what the last layout computed (tests and callers read it)
    struct Celula {
        QString texto;
        QString icone; // "Aprazado", "Checado", "Rodelado" or empty
        bool destaque = false; // bold
        Qt::Alignment alinhamento = Qt::AlignHCenter;
    };
    struct Linha {
        int numero = 0;
        QString texto;
        QString obs1;
        bool suspenso = false; // struck out in red
        bool regraTopo = true;
        bool alergia = false;
        bool altaVigilancia = false;
        bool imprime = true;
        bool grade = true;
        std::array<Celula, 12> celulas;
    };
    struct Secao {
        Grupo grupo;
        QString titulo;
        std::vector<Linha> linhas;
    };
    static QString TituloSecao(Grupo g);
    const std::vector<Secao> &Secoes() const { return m_secoes; }
    const Secao *secao(Grupo g) const;
    QString Titulo() const { return m_titulo; }
    QString Leito() const { return m_leito; }
    QString Classificacao() const { return m_classificacao; }
    QStringList Horas() const { return m_horas; }
    QString ListaEnfermagem() const { return m_listaEnfermagem; }
    QString Justificativas() const { return m_justificativas; }
    bool SinaisVitaisVisiveis() const { return m_sinaisVitais; }
    bool AssinaturaVisivel() const;
    int Idade() const { return m_idade; }

private:
    struct Cabecalho;
    // The nursing marks of a row's twelve hour slots (OKn, QXn, QCn).
    struct Marcas {
        std::array<QString, 12> ok, qx, qc;
    };
    static Marcas leMarcas(Query &q);

    void montaBandas();
    void montaTitulo();
    void montaCabecalhoPagina();
    void montaObservacao();
    void montaSecao(Grupo grupo, const QString &titulo, bool cabecalhoSempre);
    void montaResumo();
    void montaRodape();

    // Opens every query and computes what the sheet prints (before the layout).
    void preparaDados();
    void leCabecalho();
    void leLeito();
    void leSecoes();
    void leSecaoSimples(Grupo grupo, Query &q);
    void leSolucoes();
    void leMedicacoes();
    void leExames();
    QString diasAntibiotico(int kit, int sequencia);
    void iconesKit(const QString &kit, Linha &linha, const QSet<QString> &alergias);
    void fecha();

    // Hour grid and nurse list.
    void IniciaListaAprazadores();
    void PintaGradeAprazamento(Grupo grupo, const Marcas &marcas, Linha &linha);
    void entraNaLista(const QString &codigo);

    Transaction &m_fatura;
    Transaction &m_zelva;
    TDados *m_dados;
    std::unique_ptr<Cabecalho> m_cab;
    std::vector<Secao> m_secoes;
    std::array<std::unique_ptr<MemoryRowSource>, QuantidadeGrupos> m_fontes;
    // A cell keeps the alignment and weight an earlier row of its group gave it.
    std::array<std::array<Qt::Alignment, 12>, QuantidadeGrupos> m_alinhamentos{};
    std::array<std::array<bool, 12>, QuantidadeGrupos> m_negritos{};
    int m_passo = 2;
    QString m_numero;
    int m_contador = 0;
    bool m_listaCriada = false;
    QString m_titulo, m_leito, m_classificacao, m_listaEnfermagem, m_justificativas;
    QStringList m_horas;
    bool m_sinaisVitais = false;
    int m_idade = 0;
    PrescricaoComum::TrocaEmpresa m_empresa{nullptr};
    QImage m_assinatura;
    MobiliaRelatorio m_mobilia;
};
