#pragma once

#include "patientcare/CensoInternacao.h"
#include "reportkit/FiltroRelatorio.h"

#include <QTime>

#include <functional>
#include <memory>

class TListaPacDepIntSUS;
class TListaPacInt;
class TListaPacIntQtde;
class TTabFiltro;

// "Seleção de Internamentos": chooses the census of a reference moment by ward, insurer range,
// stay range and kind of ward, and launches the inpatient list by ward, the condensed
// occupancy list ("Listagem de Internamento Resumido", which wins over "Quantitativo") or the
// occupancy summary ("Quantitativo"). One instance for the run; it keeps every choice between
// showings and owns each report once it has made it. The ward list is read when it is made.
//
// The launch buttons are disabled while a launch runs and enabled again however it ends.
//
//   TFiltroInterDep f(dados, &tabFiltro);
//   f.FormActivate();
//   f.LancaClick(FiltroRelatorio::TagTela);
class TFiltroInterDep : public FiltroRelatorio {
    Q_OBJECT
public:
    TFiltroInterDep(TDados &dados, TTabFiltro *tabFiltro, QObject *parent = nullptr);
    explicit TFiltroInterDep(QObject *parent = nullptr);
    ~TFiltroInterDep() override;

    // ---- wards: the check list of the active wards, with "Todos"
    struct ItemAla {
        int ala = 0;
        QString nome;
        bool marcada = true;
    };
    std::vector<ItemAla> clbTipo1;
    bool TodasAlas = true;
    bool alasHabilitadas() const { return !TodasAlas; }
    void TodasAlasClick(bool marcado);
    void MarcaAla(int indice, bool marcada);
    // A double click inverts every tick.
    void clbTipo1DblClick();
    // The ward condition of the reports: empty with "Todos", else the ticked wards.
    QString LinhaAlas() const;

    QString xleitoemergencia;

    // ---- reference moment and stay range
    QDate w_data1;
    QTime w_Hora1;
    QString w_permanencia1 = QStringLiteral("0");
    QString w_permanencia2 = QStringLiteral("9999");
    // The stay range and the time field are usable unless "Quantitativo" is ticked.
    bool permanenciaHabilitada() const;

    // "Tipo" of the occupancy summary: 0 "Ambos", 1 "Internamento", 2 "Emergência".
    static const QStringList TiposLeito;
    int w_TipoLeito = 1;
    // "Ordenar por": 0 "Por Código de Ala", 1 "Por Nome de Ala".
    static const QStringList Ordens;
    int ComboBox1 = 0;

    bool marcada(const QString &caixa) const;
    void CaixaClick(const QString &nome, bool marcado) override;
    // Each activation puts the current time into the time field.
    void FormActivate() override;
    // The workstation's clock; tests fix it.
    std::function<QTime()> Agora;

    // What the reports get, validated: a stay that is not a whole number is refused with a
    // message (the focus goes to its field).
    CensoInternacao::Selecao Selecao();

    // ---- launch
    bool botaoHabilitado(int Tag) const { return Tag == TagTela ? m_telaHabilitado : m_impressoraHabilitado; }
    // "&Tela" (Tag 0) or "&Impressora" (Tag 1); the condensed list always previews.
    void LancaClick(int Tag);
    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;
    // The report of the last launch (null before the first).
    Report *ultimoRelatorio() const { return m_ultimo; }

    TListaPacInt &ListaPacInt();
    TListaPacDepIntSUS &ListaPacDepIntSUS();
    TListaPacIntQtde &ListaPacIntQtde();

private:
    void cria();
    void habilitaBotao(int Tag, bool sim);
    Report *preparaResumida(const CensoInternacao::Selecao &s);
    Report *preparaQuantitativo(const CensoInternacao::Selecao &s);
    Report *preparaLista(const CensoInternacao::Selecao &s);

    TTabFiltro *m_tab;
    bool m_telaHabilitado = true;
    bool m_impressoraHabilitado = true;
    Report *m_ultimo = nullptr;
    std::unique_ptr<TListaPacInt> m_lista;
    std::unique_ptr<TListaPacDepIntSUS> m_resumida;
    std::unique_ptr<TListaPacIntQtde> m_quantitativo;
};
